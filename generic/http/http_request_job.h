#pragma once
// A request job: one transfer on a connection, optionally POSTing a form.
#include <cstdint>
#include <memory>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/http/form_data.h"

namespace vhhttp {

class HTTP_CONNECTION;

class HTTP_REQUEST_JOB : public vhcore::REFERENCE_COUNTED<HTTP_REQUEST_JOB> {
public:
    // The job owns the connection.
    HTTP_REQUEST_JOB(std::unique_ptr<HTTP_CONNECTION> connection, const vhcore::STRING& address);
    // Releases the form (FORM_DATA::clear) and the connection.
    ~HTTP_REQUEST_JOB() override;

    // The form to POST; the job owns it.
    void set_form(std::unique_ptr<FORM_DATA> form);
    FORM_DATA* get_form() const { return form.get(); }

    // Runs the transfer: with a form, a POST of it, each holder seeing the
    // connection only while it runs. Answers libcurl's result.
    int32_t do_job();
    int32_t get_result() const { return result; }
    HTTP_CONNECTION* get_connection() const { return connection.get(); }

private:
    std::unique_ptr<HTTP_CONNECTION> connection;
    vhcore::STRING address;
    std::unique_ptr<FORM_DATA> form;
    int32_t result = 0;
};

}  // namespace vhhttp
