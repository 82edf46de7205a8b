#pragma once
// One libcurl transfer at a time: the request headers it sends, and what came
// back (body and response headers).
#include <cstdint>
#include <map>
#include <string>

#include "generic/core/string.h"

typedef void CURL;
struct curl_slist;

namespace vhhttp {

// Header names in code-point order. The order is fixed for the life of the
// map: an order that followed the current locale could change under a live map.
struct HEADER_NAME_ORDER {
    bool operator()(const vhcore::STRING& a, const vhcore::STRING& b) const { return a.view() < b.view(); }
};
using HEADER_MAP = std::map<vhcore::STRING, vhcore::STRING, HEADER_NAME_ORDER>;

// True when the name can be sent as a header name: not empty, and no CR, LF,
// NUL or colon, any of which would let it end the line early or start another.
bool is_valid_header_name(const vhcore::STRING& name);
// True when the value has no CR, LF or NUL.
bool is_valid_header_value(const vhcore::STRING& value);

class HTTP_CONNECTION {
public:
    HTTP_CONNECTION();
    ~HTTP_CONNECTION();
    HTTP_CONNECTION(const HTTP_CONNECTION&) = delete;
    HTTP_CONNECTION& operator=(const HTTP_CONNECTION&) = delete;

    // Adds the header or replaces the value of the one with that name. A name
    // or value that would break the header line is refused (false).
    bool set_header(const vhcore::STRING& name, const vhcore::STRING& value);
    const HEADER_MAP& get_headers() const { return headers; }

    // Runs one transfer to `address` (http or https only). Answers libcurl's
    // result, also given in `result_code`; 1 at once without an easy handle.
    int32_t perform_transfer(int32_t& result_code, const vhcore::STRING& address);

    CURL* get_easy_handle() const { return easy_handle; }
    const std::string& get_body() const { return body; }
    const HEADER_MAP& get_response_headers() const { return response_headers; }
    const char* get_error_text() const { return error_buffer; }

private:
    static size_t receive_body(char* data, size_t size, size_t count, void* connection);
    static size_t receive_header(char* data, size_t size, size_t count, void* connection);

    HEADER_MAP headers;
    HEADER_MAP response_headers;
    std::string body;
    CURL* easy_handle = nullptr;
    char error_buffer[256] = {};
};

// The request headers as the libcurl list sent with one transfer, in map
// order: "Name: value", or "Name:" for an empty value (which tells libcurl not
// to send that header at all). Null when there are none. The caller frees it
// with curl_slist_free_all.
curl_slist* build_header_list(const HTTP_CONNECTION& connection);

}  // namespace vhhttp
