#define CURL_DISABLE_DEPRECATION 1
#include "generic/http/http_connection.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

namespace vhhttp {

namespace {

bool has_line_break_or_zero(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool is_valid_header_name(const vhcore::STRING& name) {
    return !name.is_empty() && !has_line_break_or_zero(name.view()) && name.view().find(':') == std::string_view::npos;
}

bool is_valid_header_value(const vhcore::STRING& value) { return !has_line_break_or_zero(value.view()); }

HTTP_CONNECTION::HTTP_CONNECTION() {
    static std::once_flag global_setup;
    std::call_once(global_setup, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    easy_handle = curl_easy_init();
    if (!easy_handle) return;
    curl_easy_setopt(easy_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_handle, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(easy_handle, CURLOPT_WRITEFUNCTION, &HTTP_CONNECTION::receive_body);
    curl_easy_setopt(easy_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_handle, CURLOPT_HEADERFUNCTION, &HTTP_CONNECTION::receive_header);
    curl_easy_setopt(easy_handle, CURLOPT_HEADERDATA, this);
    // Addresses come from settings and servers: never let one reach local
    // files or other protocols, directly or by a redirect.
    curl_easy_setopt(easy_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

HTTP_CONNECTION::~HTTP_CONNECTION() {
    if (easy_handle) curl_easy_cleanup(easy_handle);
}

bool HTTP_CONNECTION::set_header(const vhcore::STRING& name, const vhcore::STRING& value) {
    if (!is_valid_header_name(name) || !is_valid_header_value(value)) return false;
    headers[name] = value;
    return true;
}

size_t HTTP_CONNECTION::receive_body(char* data, size_t size, size_t count, void* connection) {
    static_cast<HTTP_CONNECTION*>(connection)->body.append(data, size * count);
    return size * count;
}

size_t HTTP_CONNECTION::receive_header(char* data, size_t size, size_t count, void* connection) {
    const std::string_view line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        const std::string_view name = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        static_cast<HTTP_CONNECTION*>(connection)->response_headers[vhcore::STRING(name)] = vhcore::STRING(value);
    }
    return size * count;
}

int32_t HTTP_CONNECTION::perform_transfer(int32_t& result_code, const vhcore::STRING& address) {
    if (!easy_handle) {
        result_code = 1;
        return 1;
    }
    curl_slist* list = build_header_list(*this);
    if (list) curl_easy_setopt(easy_handle, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy_handle, CURLOPT_URL, address.c_str());
    body.clear();
    response_headers.clear();
    error_buffer[0] = 0;
    result_code = static_cast<int32_t>(curl_easy_perform(easy_handle));
    if (list) {
        curl_easy_setopt(easy_handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(list);
    }
    return result_code;
}

curl_slist* build_header_list(const HTTP_CONNECTION& connection) {
    curl_slist* list = nullptr;
    std::string line;
    for (const auto& [name, value] : connection.get_headers()) {
        line.assign(name.view());
        line.append(value.is_empty() ? ":" : ": ");
        line.append(value.view());
        // A failed append answers null: keep what the list already holds.
        if (curl_slist* longer = curl_slist_append(list, line.c_str())) list = longer;
    }
    return list;
}

}  // namespace vhhttp
