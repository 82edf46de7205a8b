#pragma once
// The multipart form an HTTP request job may send as its body, with what the
// form keeps alive while it exists.
#include <memory>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/memory/stl_allocator.h"

struct curl_httppost;
struct curl_slist;

namespace vhhttp {

class HTTP_CONNECTION;

// An object a form part reads its data from.
class FORM_PART_SOURCE : public vhcore::REFERENCE_COUNTED<FORM_PART_SOURCE> {
public:
    ~FORM_PART_SOURCE() override = default;
};

struct FORM_HOLDER {
    vhcore::REFERENCE_COUNTER<FORM_PART_SOURCE> source;
    // Set only while a transfer of this form runs.
    HTTP_CONNECTION* connection = nullptr;
};

class FORM_DATA {
public:
    FORM_DATA() = default;
    ~FORM_DATA() { clear(); }
    FORM_DATA(const FORM_DATA&) = delete;
    FORM_DATA& operator=(const FORM_DATA&) = delete;

    // Frees the parts, the header lists and the holders (releasing their
    // sources), and leaves a form that owns nothing. Harmless when repeated.
    void clear();

    curl_httppost* first_part = nullptr;  // owned
    curl_httppost* last_part = nullptr;   // libcurl's companion pointer
    // Containers on the pools: a form is released on whichever thread drops
    // its job.
    using HEADER_LISTS = std::vector<curl_slist*, vhcore::MULTI_THREADED_STL_ALLOCATOR<curl_slist*>>;
    using HOLDERS =
        std::vector<std::unique_ptr<FORM_HOLDER>, vhcore::MULTI_THREADED_STL_ALLOCATOR<std::unique_ptr<FORM_HOLDER>>>;
    HEADER_LISTS header_lists;  // owned
    HOLDERS holders;
};

}  // namespace vhhttp
