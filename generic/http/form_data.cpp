#define CURL_DISABLE_DEPRECATION 1
#include "generic/http/form_data.h"

#include <curl/curl.h>

namespace vhhttp {

void FORM_DATA::clear() {
    curl_formfree(first_part);
    first_part = nullptr;
    last_part = nullptr;
    for (curl_slist* list : header_lists) curl_slist_free_all(list);
    for (std::unique_ptr<FORM_HOLDER>& holder : holders) {
        if (!holder) continue;
        holder->source.reset();
        holder.reset();
    }
    // Give the storage back as well.
    HOLDERS().swap(holders);
    HEADER_LISTS().swap(header_lists);
}

}  // namespace vhhttp
