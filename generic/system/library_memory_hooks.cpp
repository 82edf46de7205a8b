#include "generic/system/library_memory_hooks.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <cstdint>
#include <cstring>
#include <mutex>

#include "generic/memory/size_class_allocator.h"

namespace vhcore {

namespace {

// Its destructor runs when the thread that made it ends.
struct OPENSSL_THREAD_CLEANUP {
    ~OPENSSL_THREAD_CLEANUP() { openssl_thread_exit_cleanup(); }
    void arm() {}
};

void arm_thread_cleanup() {
    static thread_local OPENSSL_THREAD_CLEANUP cleanup;
    cleanup.arm();
}

std::mutex g_startup_lock;
bool g_started = false;

}  // namespace

void openssl_thread_exit_cleanup() { OPENSSL_thread_stop(); }

void* c_allocator_malloc(size_t size, const char*, int) {
    arm_thread_cleanup();
    return c_allocator_curl_malloc(size);
}

void* c_allocator_realloc(void* block, size_t size, const char*, int) {
    arm_thread_cleanup();
    return c_allocator_resize(block, size);
}

void c_allocator_openssl_free(void* block, const char*, int) { c_allocator_free(block); }

void* c_allocator_calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* block = c_allocator_curl_malloc(count * size);
    // Pools do not all zero their blocks.
    if (block) std::memset(block, 0, count * size);
    return block;
}

char* c_allocator_strdup(const char* text) {
    if (!text) return nullptr;
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(c_allocator_curl_malloc(length));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

bool network_library_startup() {
    std::lock_guard<std::mutex> hold(g_startup_lock);
    if (g_started) return true;
    // Refused once OpenSSL has allocated; it then keeps the heap.
    CRYPTO_set_mem_functions(&c_allocator_malloc, &c_allocator_realloc, &c_allocator_openssl_free);
    OPENSSL_init_crypto(OPENSSL_INIT_ENGINE_ALL_BUILTIN, nullptr);
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    OPENSSL_init_ssl(0, nullptr);
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    if (curl_global_init_mem(CURL_GLOBAL_ALL, &c_allocator_curl_malloc, &c_allocator_free, &c_allocator_curl_realloc,
                             &c_allocator_strdup, &c_allocator_calloc) != CURLE_OK) {
        return false;
    }
    g_started = true;
    return true;
}

void network_library_cleanup() {
    std::lock_guard<std::mutex> hold(g_startup_lock);
    if (!g_started) return;
    curl_global_cleanup();
    g_started = false;
}

}  // namespace vhcore
