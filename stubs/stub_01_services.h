// Declarations of services whose modules come in a later step; their least stand-ins live in
// stubs/stub_01_*.cpp and go when the real modules arrive (with their own headers).
#pragma once

void H_PLATFORM_vSetup(void);                         // platform set-up (stub_01_platform.cpp)
void U_CONVERT_vInitialiseConversionUtility(void);    // unit conversion (stub_01_convert.cpp)
void LS_sync_vInit(void);                             // the "sync" thread (stub_01_sync.cpp)
[[noreturn]] void DD_POWER_vShutdown(void);           // power driver (stub_01_power.cpp)
