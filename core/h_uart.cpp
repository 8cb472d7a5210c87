// Serial ports, hardware abstraction.
#include "core/h_uart.h"

#include "core/dd_uart.h"

U32 H_UART_u32CharacterTime(U32 u32Baud) {
    if (u32Baud == 0) return 0;
    // Ten bits a character. Below 10 baud the usual integer form would divide by zero; the exact
    // form gives the same values for every rate that is a multiple of ten.
    if (u32Baud < 10) return 10000000u / u32Baud;
    return 1000000u / (u32Baud / 10u);
}

U32 H_UART_u32Setup(U8 u8Port, U32 u32Baud, BOOLEAN) {
    if (u8Port >= UART_PORT_COUNT) return 0;
    DD_UART_vInit(u8Port);
    if (u32Baud != 0) DD_UART_vChangeBaudRate(u8Port, u32Baud);
    DD_UART_vTxRxEnable(u8Port, FALSE, TRUE);
    return H_UART_u32CharacterTime(u32Baud);
}

U32 H_UART_u32SetBaudRate(U8 u8Port, U32 u32Baud) {
    if (u8Port >= UART_PORT_COUNT || u32Baud == 0) return 0;
    DD_UART_vChangeBaudRate(u8Port, u32Baud);
    return H_UART_u32CharacterTime(u32Baud);
}

void H_UART_vSetMode(U8 u8Port, UART_MODE eMode) {
    switch (eMode) {
    case UART_OFF: DD_UART_vTxRxEnable(u8Port, FALSE, FALSE); break;
    case UART_HALF_DUPLEX_RECEIVE: DD_UART_vTxRxEnable(u8Port, FALSE, TRUE); break;
    case UART_HALF_DUPLEX_TRANSMIT: DD_UART_vTxRxEnable(u8Port, TRUE, FALSE); break;
    case UART_FULL_DUPLEX: DD_UART_vTxRxEnable(u8Port, TRUE, TRUE); break;
    default: break;
    }
}

void H_UART_vPutChar(U8 u8Port, BYTE byteData) { DD_UART_vSendByte(u8Port, byteData); }

U16 H_UART_u16FetchRx(U8 u8Port) { return DD_UART_u8Getch(u8Port); }

void H_UART_vShutdown(U8 u8Port) { DD_UART_vKill(u8Port); }
