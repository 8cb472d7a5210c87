// Base64 text (RFC 4648 alphabet, "=" padding) to and from binary data. Both directions return
// a buffer from the system heap that the caller releases with free().
#pragma once

#include "common/pelmor_types.h"

// A new NUL-terminated text of 4 x ceil(nBufferLen / 3) characters: each 3 bytes give 4
// characters, a final 1 or 2 bytes give 2 or 3 characters padded with "=" to 4. NULL for a
// NULL buffer, a length of 0 or less, or when memory runs out.
char *BASE64_pcEncode(const U8 *pu8Buffer, int nBufferLen);

// TRUE for well-formed padded Base64: a length that is a multiple of 4, every character from
// the alphabet, and "=" only as the padding of the last group ("xx==" or "xxx="). TRUE for the
// empty text, FALSE for NULL.
BOOLEAN BASE64_bIsBase64(const char *pcInput);

// Decodes the text into a new buffer of (length + 3) / 4 x 3 bytes (at least 1) and stores the
// number of decoded bytes in *pnBufferLen (when given). Besides the padded form, a text whose
// last group stops after its second or third character without padding is accepted (1 or 2
// bytes from that group). Any other text (a character outside the alphabet, "=" other than as
// the padding of the last group, a lone last character) gives NULL and *pnBufferLen 0, and so
// does NULL or a lack of memory.
U8 *BASE64_pu8Decode(const char *pcInput, int *pnBufferLen);
