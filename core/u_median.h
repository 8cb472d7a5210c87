// Running median filter over rows of 8-bit samples. Output i is the median of the window
// centred on input i. Fast paths serve the windows of 3, 5 and 7 samples, a histogram method
// any other window. Edges:
//   3:      the first and last samples are copied;
//   5:      the first and last samples are copied; the others take the centred window with the
//           samples before the start read as input 0 and those after the end as input n - 1;
//   7:      every sample takes the centred window, read the same way;
//   others: window L = length / 2 samples either side; a sample before the start counts as
//           the centre sample itself, one after the end as input n - 1; the output is the
//           smallest value whose cumulative count reaches (length + 1) / 2. A length of 0 is
//           taken as 1 (a copy).
// Every call keeps its state on its own stack, so tasks may filter at the same time.
#pragma once

#include "common/pelmor_types.h"

// Writes u32DataLength filtered samples of pu8Data into pu8Filtered; the two must not overlap.
void U_MEDIAN_vFilter(const U8 *pu8Data, U8 *pu8Filtered, U32 u32DataLength, U32 u32FilterLength);

// The median (third smallest) of five values, by a fixed tree of six comparisons.
U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e);

// Keeps a 7-entry window sorted by value, each entry tagged with the input index it came from:
// removes the entry tagged nIndexOut and inserts u8DataIn tagged nIndexIn at its sorted place,
// so the median is always entry 3. When no entry carries nIndexOut the window is left as it is.
void U_MEDIAN_vReplace7(S32 pnSortedIndex[7], U8 pu8SortedData[7], S32 nIndexOut, S32 nIndexIn, U8 u8DataIn);
