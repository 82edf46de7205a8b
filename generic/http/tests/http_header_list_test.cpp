#define CURL_DISABLE_DEPRECATION 1
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "generic/http/form_data.h"
#include "generic/http/http_connection.h"
#include "generic/http/http_request_job.h"

namespace vhhttp {
namespace {

using vhcore::STRING;

std::vector<std::string> lines_of(curl_slist* list) {
    std::vector<std::string> lines;
    for (curl_slist* node = list; node; node = node->next) lines.emplace_back(node->data);
    curl_slist_free_all(list);
    return lines;
}

TEST(HttpHeaderList, NoHeadersGiveNoList) {
    HTTP_CONNECTION connection;
    EXPECT_EQ(build_header_list(connection), nullptr);
}

TEST(HttpHeaderList, LinesInNameOrderWithOneValuePerName) {
    HTTP_CONNECTION connection;
    EXPECT_TRUE(connection.set_header(STRING("Content-Type"), STRING("text/plain")));
    EXPECT_TRUE(connection.set_header(STRING("Accept"), STRING("application/json")));
    EXPECT_TRUE(connection.set_header(STRING("X-Space"), STRING(" ")));
    EXPECT_TRUE(connection.set_header(STRING("Expect"), STRING()));
    EXPECT_TRUE(connection.set_header(STRING("Content-Type"), STRING("application/json; charset=utf-8")));
    const std::vector<std::string> expected = {
        "Accept: application/json",
        "Content-Type: application/json; charset=utf-8",
        "Expect:",
        "X-Space:  ",
    };
    EXPECT_EQ(lines_of(build_header_list(connection)), expected);
}

// A name or value that could end the header line and start another one is
// never sent.
TEST(HttpHeaderList, HeadersThatWouldBreakTheLineAreRefused) {
    HTTP_CONNECTION connection;
    const struct {
        const char* name;
        const char* value;
    } refused[] = {
        {"X-Ok", "a\r\nX-Injected: 1"}, {"X-Ok", "a\nb"}, {"X-Ok", "a\rb"}, {"X-Bad\r\nX-Injected", "1"},
        {"X-Bad\n", "1"},               {"X-Bad: 1", "2"}, {"", "value"},
    };
    for (const auto& r : refused) EXPECT_FALSE(connection.set_header(STRING(r.name), STRING(r.value))) << r.name;
    EXPECT_FALSE(connection.set_header(STRING("X-Zero"), STRING(std::string_view("a\0b", 3))));
    EXPECT_TRUE(connection.set_header(STRING("X-Ok"), STRING("fine")));
    EXPECT_EQ(lines_of(build_header_list(connection)), std::vector<std::string>{"X-Ok: fine"});
}

class COUNTED_SOURCE : public FORM_PART_SOURCE {
public:
    explicit COUNTED_SOURCE(int& destroyed) : destroyed_(destroyed) {}
    ~COUNTED_SOURCE() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(FormData, ClearReleasesEverythingOnceAndSharedSourcesSurvive) {
    FORM_DATA empty;
    empty.clear();
    empty.clear();
    EXPECT_EQ(empty.first_part, nullptr);

    int destroyed = 0;
    vhcore::REFERENCE_COUNTER<FORM_PART_SOURCE> shared(new COUNTED_SOURCE(destroyed));
    FORM_DATA form;
    ASSERT_EQ(curl_formadd(&form.first_part, &form.last_part, CURLFORM_COPYNAME, "field", CURLFORM_COPYCONTENTS,
                           "value", CURLFORM_END),
              CURL_FORMADD_OK);
    form.header_lists.push_back(curl_slist_append(nullptr, "X-Field: 1"));
    form.holders.push_back(std::make_unique<FORM_HOLDER>(FORM_HOLDER{shared, nullptr}));
    form.holders.push_back(nullptr);
    form.holders.push_back(std::make_unique<FORM_HOLDER>(
        FORM_HOLDER{vhcore::REFERENCE_COUNTER<FORM_PART_SOURCE>(new COUNTED_SOURCE(destroyed)), nullptr}));
    form.clear();
    EXPECT_EQ(destroyed, 1);  // only the unshared source
    EXPECT_EQ(shared->get_reference_count(), 1);
    EXPECT_EQ(form.first_part, nullptr);
    EXPECT_EQ(form.last_part, nullptr);
    EXPECT_TRUE(form.header_lists.empty());
    EXPECT_EQ(form.holders.capacity(), 0u);
    form.clear();
}

// One HTTP exchange with a server on the loopback address.
class LOOPBACK_SERVER {
public:
    explicit LOOPBACK_SERVER(std::string response) : response_(std::move(response)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LOOPBACK_SERVER() {
        thread_.join();
        close(listener_);
    }
    std::string address(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The request as received (complete once the exchange is over).
    std::string request;

private:
    void serve() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1) return;
        const int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        char chunk[4096];
        // The headers, then the body they announce (closing with unread
        // bytes would reset the connection under the client).
        while (!complete()) {
            pollfd readable{peer, POLLIN, 0};
            if (poll(&readable, 1, 10000) != 1) break;
            const ssize_t got = recv(peer, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            request.append(chunk, static_cast<size_t>(got));
        }
        send(peer, response_.data(), response_.size(), MSG_NOSIGNAL);
        close(peer);
    }

    bool complete() const {
        const size_t end = request.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        const size_t field = request.find("Content-Length: ");
        if (field == std::string::npos || field > end) return true;
        return request.size() >= end + 4 + std::stoul(request.substr(field + 16));
    }

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

void keep_to_loopback(HTTP_CONNECTION& connection) {
    curl_easy_setopt(connection.get_easy_handle(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(connection.get_easy_handle(), CURLOPT_TIMEOUT, 20L);
}

TEST(HttpConnection, TransferSendsTheHeaderLinesAndKeepsTheAnswer) {
    std::string request;
    HTTP_CONNECTION connection;
    ASSERT_NE(connection.get_easy_handle(), nullptr);
    keep_to_loopback(connection);
    connection.set_header(STRING("Accept"), STRING("application/json"));
    connection.set_header(STRING("User-Agent"), STRING());
    int32_t result = -1;
    {
        LOOPBACK_SERVER server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Answer: yes\r\nConnection: close\r\n\r\nok");
        EXPECT_EQ(connection.perform_transfer(result, STRING(server.address("/path").c_str())), 0);
        request = server.request;  // complete: the server thread has ended
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(request.rfind("GET /path HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nAccept: application/json\r\n"), std::string::npos);
    EXPECT_EQ(request.find("User-Agent"), std::string::npos);  // suppressed by the empty value
    EXPECT_EQ(connection.get_body(), "ok");
    ASSERT_EQ(connection.get_response_headers().count(STRING("X-Answer")), 1u);
    EXPECT_EQ(connection.get_response_headers().at(STRING("X-Answer")), "yes");
}

// Addresses may come from settings or servers: only http and https are
// ever fetched.
TEST(HttpConnection, OtherProtocolsAreRefused) {
    HTTP_CONNECTION connection;
    int32_t result = 0;
    EXPECT_EQ(connection.perform_transfer(result, STRING("file:///etc/hostname")), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(connection.get_body().empty());
}

TEST(HttpRequestJob, PostsItsFormAndShowsTheConnectionOnlyDuringTheTransfer) {
    auto connection = std::make_unique<HTTP_CONNECTION>();
    keep_to_loopback(*connection);
    int destroyed = 0;
    auto form = std::make_unique<FORM_DATA>();
    curl_formadd(&form->first_part, &form->last_part, CURLFORM_COPYNAME, "name", CURLFORM_COPYCONTENTS, "corvane",
                 CURLFORM_END);
    form->holders.push_back(std::make_unique<FORM_HOLDER>(
        FORM_HOLDER{vhcore::REFERENCE_COUNTER<FORM_PART_SOURCE>(new COUNTED_SOURCE(destroyed)), nullptr}));
    std::string request;
    {
        LOOPBACK_SERVER server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        vhcore::REFERENCE_COUNTER<HTTP_REQUEST_JOB> job(
            new HTTP_REQUEST_JOB(std::move(connection), STRING(server.address("/upload").c_str())));
        job->set_form(std::move(form));
        EXPECT_EQ(job->do_job(), 0);
        EXPECT_EQ(job->get_form()->holders[0]->connection, nullptr);
        request = server.request;
        job.reset();  // releases the form and its holders
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(request.rfind("POST /upload HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("multipart/form-data"), std::string::npos);
}

}  // namespace
}  // namespace vhhttp
