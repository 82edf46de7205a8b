#pragma once
// Helpers of the XML tests: an input stream that hands its bytes out in
// pieces of a chosen size (and may fail part-way), and a parser that writes
// every event down as a line of text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "generic/streams/stream.h"
#include "generic/xml/xml_parser.h"

namespace vhxml::testing {

class PIECE_STREAM : public vhcore::INPUT_STREAM {
public:
    // `fail_after`: after this many bytes the stream reports an error.
    explicit PIECE_STREAM(std::string bytes, size_t piece = 4096, size_t fail_after = std::string::npos)
        : bytes_(std::move(bytes)), piece_(piece), fail_after_(fail_after) {}

    int64_t read(void* buffer, int64_t length) override {
        if (position_ >= fail_after_) {
            status = 5;
            return 0;
        }
        size_t n = std::min({static_cast<size_t>(length), piece_, bytes_.size() - position_});
        n = std::min(n, fail_after_ - position_);
        if (n == 0) status = vhcore::STREAM_STATUS_SHORT_READ;
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        reads.push_back(n);
        return static_cast<int64_t>(n);
    }

    std::vector<size_t> reads;

private:
    std::string bytes_;
    size_t piece_;
    size_t fail_after_;
    size_t position_ = 0;
};

class EVENT_PARSER : public XML_PARSER {
public:
    void start_element(const vhcore::STRING& name, const ATTRIBUTES& attributes) override {
        std::string line = "<" + std::string(name.view());
        for (const XML_ATTRIBUTE& a : attributes) line += " " + std::string(a.name.view()) + "=" + std::string(a.value.view());
        events.push_back(line);
    }
    void character_data(const vhcore::STRING& text) override {
        // Pieces of one run are joined: how a run is split is not an event.
        if (!events.empty() && events.back().starts_with("T")) {
            events.back() += text.view();
        } else {
            events.push_back("T" + std::string(text.view()));
        }
        ++text_pieces;
    }
    void end_element(const vhcore::STRING& name) override { events.push_back(">" + std::string(name.view())); }
    void comment(const vhcore::STRING& text) override { events.push_back("!" + std::string(text.view())); }
    void report_error(const vhcore::STRING& message, const vhcore::STRING& context, int32_t line) override {
        errors.push_back({std::string(message.view()), std::string(context.view()), line});
    }

    struct ERROR {
        std::string message;
        std::string context;
        int32_t line;
    };
    std::vector<std::string> events;
    std::vector<ERROR> errors;
    int text_pieces = 0;
};

}  // namespace vhxml::testing
