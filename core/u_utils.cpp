// Small string helpers on the application's memory pools.
#include "core/u_utils.h"

#include <cstring>

#include "core/h_memory.h"

char *U_UTILS_strdup(const char *str) {
    if (str == nullptr) {
        return nullptr;
    }
    const size_t sizLength = std::strlen(str) + 1;
    // Longer texts than the largest pool block take the allocator's too-large path (fatal).
    const U32 u32Size = sizLength > H_MEMORY_MAX_PAYLOAD ? H_MEMORY_MAX_PAYLOAD + 1 : static_cast<U32>(sizLength);
    char *pcCopy = static_cast<char *>(H_MEMORY_pvMalloc(u32Size));
    std::memcpy(pcCopy, str, sizLength);
    return pcCopy;
}
