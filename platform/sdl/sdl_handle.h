// sdl_handle.h -- the handles of the SDL kit's tables (images, fonts,
// sounds): the slot's index, plus one, under the slot's reuse count, so that a
// released handle never names what is loaded into its slot later. A handle is
// always above 0; 0 and -1 name nothing.
#pragma once

// Index bits: enough for 16,383 slots, the largest table's size and more.
constexpr int kSdlHandleIndexBits = 14;
constexpr int kSdlHandleIndexMask = (1 << kSdlHandleIndexBits) - 1;
constexpr int kSdlHandleMaxGeneration = (1 << (31 - kSdlHandleIndexBits)) - 1;

// The handle of the slot at index, reused once more: *generation counts up
// from 1 and wraps before the handle could overflow.
inline int SdlNewHandle(int index, int* generation) {
    *generation = *generation % kSdlHandleMaxGeneration + 1;
    return (*generation << kSdlHandleIndexBits) | (index + 1);
}

// The slot index a handle names, -1 for no handle; the caller compares the
// slot's generation with SdlHandleGeneration before trusting it.
inline int SdlHandleIndex(int handle) {
    return handle > 0 ? (handle & kSdlHandleIndexMask) - 1 : -1;
}

inline int SdlHandleGeneration(int handle) { return handle >> kSdlHandleIndexBits; }
