// Declarations of network-core services whose modules come in a later step; their least
// stand-ins live in stubs/stub_11_*.cpp and go when the real modules arrive (with their own
// headers).
#pragma once
#include "common/pelmor_types.h"

// A socket address: type 0, the IPv4 address (first octet in the low byte) and port.
typedef struct {
    U32 u32Address;
    U32 u32Port;
    U32 au32Unused[2];
} GSOCKET_ADDRESS;

typedef struct {
    U32 MsgAddressType;  // 0: socket address
    GSOCKET_ADDRESS uAddr;
} GMSG_ADDRESS;

// What a typed-message handler receives: the sender's address and the parsed payload.
typedef struct {
    GMSG_ADDRESS sSenderAddress;
    void *pvPayload;
} GMSG_INFO;

// TRUE when both are socket addresses with the same IPv4 address and port.
BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS *pA, const GMSG_ADDRESS *pB);
