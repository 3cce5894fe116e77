/*
 * Copies the caller's bytes into an owned vector and reports that copy's address and length.
 */
#include "platform/Blob.h"

Blob::Blob(const void* data, size_t size)
    : bytes(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size) {}

void* Blob::GetBufferPointer() { return bytes.data(); }

SIZE_T Blob::GetBufferSize() { return bytes.size(); }
