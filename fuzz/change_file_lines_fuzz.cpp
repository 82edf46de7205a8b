// Any bytes as the lines of a change file: each line filtered, tokenised
// into the parser's words (straight and curly quotes) and reported when the
// parser finds it incomplete.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by our writers and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/loading/change_files.h"
#include "fuzz/loading_fuzz_support.h"

namespace {

db::DATABASE* g_database = nullptr;

// Finds every command incomplete, so that each line is also reported.
class STRICT_PARSER final : public db::CONFIG_PARSER {
public:
    using CONFIG_PARSER::CONFIG_PARSER;
    void run_command() override { error_flag = words.size() < 3; }
};

void write_seeds(const std::string& folder) {
    const std::string lines =
        "# comment\n"
        "\"SET_INTERNATIONAL_PLAYER\" \"unid\" \"604000000\"\n"
        "\xE2\x80\x9C" "POSITIVE_ADJECTIVES\xE2\x80\x9D \"stri\" \"keen\"\r\n"
        "\"ALONE\"\n"
        "plain words\n";
    fuzzing::write_seed(folder + "/lines.edt", std::vector<uint8_t>(lines.begin(), lines.end()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_database = fuzzing::make_quiet_database();
    db::set_config_parser_factory([](bool report) { return std::make_unique<STRICT_PARSER>(report); });
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<db::CONFIG_PARSER> parser = db::make_config_parser(true);
    int32_t number = 1;
    for (size_t start = 0; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const vhcore::STRING line(text.substr(start, end - start).c_str());
        db::process_change_file_line(*g_database, vhcore::STRING("fuzz"), line, number % 3 == 0 ? -1 : number,
                                     *parser, true);
        parser->reset_line_state();
        start = end + 1;
    }
    g_database->extra_data_errors.clear();
    return 0;
}
