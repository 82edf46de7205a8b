#define CURL_DISABLE_DEPRECATION 1
#include "generic/http/http_request_job.h"

#include <curl/curl.h>

#include <utility>

#include "generic/http/http_connection.h"

namespace vhhttp {

HTTP_REQUEST_JOB::HTTP_REQUEST_JOB(std::unique_ptr<HTTP_CONNECTION> connection_, const vhcore::STRING& address_)
    : connection(std::move(connection_)), address(address_) {}

HTTP_REQUEST_JOB::~HTTP_REQUEST_JOB() {
    if (form) {
        form->clear();
        form.reset();
    }
}

void HTTP_REQUEST_JOB::set_form(std::unique_ptr<FORM_DATA> new_form) {
    if (form) form->clear();
    form = std::move(new_form);
}

int32_t HTTP_REQUEST_JOB::do_job() {
    if (!connection) return result = 1;
    CURL* handle = connection->get_easy_handle();
    const bool posts_form = form && form->first_part && handle;
    if (posts_form) {
        for (auto& holder : form->holders)
            if (holder) holder->connection = connection.get();
        curl_easy_setopt(handle, CURLOPT_HTTPPOST, form->first_part);
    }
    connection->perform_transfer(result, address);
    if (posts_form) {
        curl_easy_setopt(handle, CURLOPT_HTTPPOST, static_cast<curl_httppost*>(nullptr));
        for (auto& holder : form->holders)
            if (holder) holder->connection = nullptr;
    }
    return result;
}

}  // namespace vhhttp
