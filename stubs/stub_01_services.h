// Declarations of services whose modules come in a later step; their least stand-ins live in
// stubs/stub_01_*.cpp and go when the real modules arrive (with their own headers).
#pragma once

void H_PLATFORM_vSetup(void);  // platform set-up (stub_01_platform.cpp)
