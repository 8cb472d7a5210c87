// Fixed-width types shared by every module of the unit.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int8_t S8;
typedef int16_t S16;
typedef int32_t S32;
typedef int64_t S64;
typedef uint8_t BYTE;
typedef uint8_t BOOLEAN;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Task-layer object numbers, fixed at build time.
typedef S32 TASK;      // 1..69 task rows, 70 main thread and service threads, 0 = caller
typedef S32 MBOX;      // 1..71
typedef S32 SEMA;      // 1..280, 0 = none
typedef S32 MUTEX;     // 1..104
typedef MUTEX RESOURCE;
typedef S32 QUEUE;     // 1..12
typedef S32 MAP;       // 1..8 memory partitions
typedef U16 PRIORITY;  // smaller is more urgent
typedef U32 TICKS;     // milliseconds
typedef S32 ERC;       // 0 or a negated LINUX_SVC_RETURN_CODES value

// Four-character data-store id: the four bytes spell the id in memory order.
typedef U32 FOURCHARID;

constexpr FOURCHARID FCID(const char (&s)[5]) {
    return static_cast<U32>(static_cast<U8>(s[0])) | (static_cast<U32>(static_cast<U8>(s[1])) << 8) |
           (static_cast<U32>(static_cast<U8>(s[2])) << 16) | (static_cast<U32>(static_cast<U8>(s[3])) << 24);
}

// Writes the four characters of an id and a terminating NUL into out[5].
inline void FCID_vToText(FOURCHARID id, char out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
    out[4] = '\0';
}
