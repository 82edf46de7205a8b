#include <gtest/gtest.h>

#include <string>

#include "generic/files/tests/temp_tree.h"
#include "generic/xml/tests/xml_test_support.h"
#include "generic/xml/xml_parser.h"

namespace vhxml {
namespace {

using testing::EVENT_PARSER;
using testing::PIECE_STREAM;
using vhcore::STRING;

// About 10,000 bytes: elements, attributes, long text runs and entities.
std::string large_document() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root kind=\"big\">";
    for (int i = 0; xml.size() < 9950; ++i) {
        xml += "<item n=\"" + std::to_string(i) + "\" a:b=\"x&amp;y\">text " + std::to_string(i) +
               " &lt;\xC3\xA9&gt;</item>\n";
    }
    return xml + "</root>";
}

TEST(XmlParser, ChunkedReadingGivesTheSameEventsAsOneChunk) {
    const std::string xml = large_document();
    ASSERT_GT(xml.size(), 8192u);

    EVENT_PARSER whole;
    ASSERT_TRUE(whole.parse(xml.data(), static_cast<int32_t>(xml.size()), true));

    vhcore::REFERENCE_COUNTER<PIECE_STREAM> stream(new PIECE_STREAM(xml));
    EVENT_PARSER streamed;
    ASSERT_TRUE(streamed.parse_stream(stream.get(), STRING("big.xml")));
    EXPECT_EQ(streamed.source_name, "big.xml");
    EXPECT_EQ(stream->reads.front(), 4096u);
    EXPECT_EQ(stream->reads.back(), 0u);  // the final, empty chunk
    EXPECT_EQ(streamed.events, whole.events);

    // Byte by byte, the worst split there is.
    EVENT_PARSER bytes;
    for (char c : xml) ASSERT_TRUE(bytes.parse(&c, 1, false));
    ASSERT_TRUE(bytes.parse(nullptr, 0, true));
    EXPECT_EQ(bytes.events, whole.events);
    EXPECT_GT(bytes.text_pieces, whole.text_pieces);

    EXPECT_EQ(whole.events[0], "<root kind=big");
    EXPECT_EQ(whole.events[1], "<item n=0 a:b=x&y");  // prefixes stay as written
    EXPECT_EQ(whole.events[2], "Ttext 0 <\xC3\xA9>");
}

TEST(XmlParser, ErrorsReportMessageContextAndLine) {
    struct CASE {
        std::vector<std::string> chunks;  // the last one is fed as final
        std::string message;  // empty: expat's wording is not the point
        std::string context_prefix;
        int32_t line;
    };
    const CASE cases[] = {
        {{""}, "no element found", "error offset invalid - corrupted buffer?", 1},
        {{std::string("\0<a/>", 5)}, "", "string invalid - garbage buffer?", 1},
        // The context comes from expat's buffer at the error, not the chunk's start.
        {{"<a>\n", "<b>text</c></a>"}, "mismatched tag", "c></a>", 2},
        {{"<a/><b/>"}, "junk after document element", "<b/>", 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.context_prefix);
        EVENT_PARSER parser;
        bool ok = true;
        for (size_t i = 0; i < c.chunks.size() && ok; ++i) {
            ok = parser.parse(c.chunks[i].data(), static_cast<int32_t>(c.chunks[i].size()), i + 1 == c.chunks.size());
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(parser.errors.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(parser.errors[0].message, c.message);
        }
        EXPECT_EQ(parser.errors[0].context.substr(0, c.context_prefix.size()), c.context_prefix);
        EXPECT_EQ(parser.errors[0].line, c.line);
    }
}

TEST(XmlParser, AFinishedDocumentRefusesMoreInput) {
    EVENT_PARSER parser;
    ASSERT_TRUE(parser.parse("<a/>", 4, true));
    EXPECT_FALSE(parser.parse("<b/>", 4, true));
    ASSERT_EQ(parser.errors.size(), 1u);
    EXPECT_EQ(parser.errors[0].message, "parsing finished");
}

TEST(XmlParser, CommentsArriveOnlyWhenAskedFor) {
    const std::string xml = "<!--one--><a><!-- two --></a>";
    EVENT_PARSER quiet;
    ASSERT_TRUE(quiet.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    EXPECT_EQ(quiet.events, (std::vector<std::string>{"<a", ">a"}));

    EVENT_PARSER told;
    told.report_comments = true;
    ASSERT_TRUE(told.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    EXPECT_EQ(told.events, (std::vector<std::string>{"!one", "<a", "! two ", ">a"}));
}

TEST(XmlParser, FilesAndFolders) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("rules.xml", "<rules/>");
    const vhcore::FILE_ITEM_REFERENCE folder = tree.item("");

    EVENT_PARSER parser;
    ASSERT_TRUE(parser.parse_folder_child(folder.get(), STRING("rules")));
    EXPECT_EQ(parser.source_name, "rules.xml");
    EXPECT_EQ(parser.events, (std::vector<std::string>{"<rules", ">rules"}));

    EVENT_PARSER missing;
    EXPECT_FALSE(missing.parse_folder_child(folder.get(), STRING("absent")));
    EXPECT_FALSE(missing.parse_folder_child(nullptr, STRING("rules")));
    EXPECT_FALSE(missing.parse_file(nullptr));
    EXPECT_FALSE(missing.parse_stream(nullptr, STRING("x")));
    EXPECT_TRUE(missing.errors.empty());  // nothing to read is not an XML error
}

TEST(XmlParser, ABrokenFileIsNeverDeleted) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("broken.xml", "<a><b></a>");
    const vhcore::FILE_ITEM_REFERENCE file = tree.item("broken.xml");

    EVENT_PARSER parser;
    parser.should_delete_on_error = true;
    EXPECT_FALSE(parser.parse_file(file.get()));
    EXPECT_TRUE(parser.errors.empty());  // logged instead of reported
    EXPECT_TRUE(tree.exists("broken.xml"));
    EXPECT_EQ(tree.read("broken.xml"), "<a><b></a>");
}

TEST(XmlParser, AStreamThatBreaksOffIsNoDocument) {
    // Well formed up to the break, but the read failed: not a success.
    vhcore::REFERENCE_COUNTER<PIECE_STREAM> stream(new PIECE_STREAM("<a/>      ", 4, 4));
    EVENT_PARSER parser;
    EXPECT_FALSE(parser.parse_stream(stream.get(), STRING("s")));
}

TEST(XmlParser, EntityExpansionIsBounded) {
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        bomb += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) bomb += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        bomb += "\">";
    }
    bomb += "]><lolz>&lol9;</lolz>";
    EVENT_PARSER parser;
    EXPECT_FALSE(parser.parse(bomb.data(), static_cast<int32_t>(bomb.size()), true));
    ASSERT_EQ(parser.errors.size(), 1u);
    EXPECT_NE(parser.errors[0].message.find("amplification"), std::string::npos) << parser.errors[0].message;
    size_t text = 0;
    for (const std::string& e : parser.events) text += e.size();
    EXPECT_LT(text, 10'000'000u);
}

TEST(XmlParser, ExternalEntitiesAreNeverRead) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    tree.write("secret.txt", "SECRET");
    tree.write("dtd.dtd", "<!ENTITY leak \"SECRET\">");
    const std::string xml = "<!DOCTYPE a SYSTEM \"file://" + tree.posix("dtd.dtd") +
                            "\" [<!ENTITY ext SYSTEM \"file://" + tree.posix("secret.txt") +
                            "\">]><a>&ext;</a>";
    EVENT_PARSER parser;
    parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true);
    for (const std::string& e : parser.events) EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
}

TEST(XmlParser, DeepNestingFailsCleanly) {
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<e>";
        for (int i = 0; i < depth; ++i) xml += "</e>";
        return xml;
    };
    EVENT_PARSER fits;
    const std::string ok = nested(XML_PARSER::MAXIMUM_DEPTH);
    EXPECT_TRUE(fits.parse(ok.data(), static_cast<int32_t>(ok.size()), true));

    EVENT_PARSER deep;
    const std::string bad = nested(200'000);
    EXPECT_FALSE(deep.parse(bad.data(), static_cast<int32_t>(bad.size()), true));
    EXPECT_EQ(deep.get_last_error(), XML_PARSER::ERROR_STOPPED);
    ASSERT_EQ(deep.errors.size(), 1u);
    EXPECT_EQ(deep.errors[0].message, "elements nested too deeply");
    EXPECT_EQ(deep.events.size(), static_cast<size_t>(XML_PARSER::MAXIMUM_DEPTH));  // no event after the stop
}

TEST(Attributes, LookUpsAreExactAndTakeTheFirstPair) {
    const char* pairs[] = {"id", "1", "Id", "2", "id", "3", nullptr};
    ATTRIBUTES attributes(pairs);
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes.get_attribute_value("id"), "1");
    EXPECT_EQ(attributes.get_attribute_value("Id"), "2");
    EXPECT_FALSE(attributes.has_attribute("ID"));
    EXPECT_TRUE(attributes.get_attribute_value("ID").is_empty());

    attributes.set_attribute_value(STRING("id"), STRING("9"));
    attributes.set_attribute_value(STRING("new"), STRING("a"));
    attributes.set_attribute_value(STRING("new"), STRING("b"));
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].value, "9");
    EXPECT_EQ(attributes[2].value, "3");
    EXPECT_EQ(attributes[3].name, "new");
    EXPECT_EQ(attributes[3].value, "b");

    EXPECT_TRUE(ATTRIBUTES(nullptr).empty());
    const char* none[] = {nullptr};
    EXPECT_TRUE(ATTRIBUTES(none).empty());
}

}  // namespace
}  // namespace vhxml
