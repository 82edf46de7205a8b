#pragma once
// Memory hooks of the network libraries: OpenSSL's and libcurl's
// allocations go to the program's "Multi Threaded C Allocator" (size-class
// pools with an 8-byte size header) instead of the heap.
#include <cstddef>

namespace vhcore {

// OpenSSL's hooks. The first use in each thread arranges for OpenSSL's
// per-thread state to be released when the thread ends.
void* c_allocator_malloc(size_t size, const char* file, int line);
void* c_allocator_realloc(void* block, size_t size, const char* file, int line);
void c_allocator_openssl_free(void* block, const char* file, int line);
// libcurl's hooks (its malloc, realloc and free are the allocator's own).
// calloc answers null when count x size does not fit; strdup of null is null.
void* c_allocator_calloc(size_t count, size_t size);
char* c_allocator_strdup(const char* text);
void openssl_thread_exit_cleanup();

// Installs the hooks and initialises OpenSSL and libcurl, once per process
// until network_library_cleanup. Must come before either library allocates
// anything (OpenSSL refuses new hooks after its first allocation). False
// when libcurl cannot be initialised.
bool network_library_startup();
void network_library_cleanup();

}  // namespace vhcore
