#include "database/jobs/job.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace db {
namespace {

class JobTest : public ::testing::Test {
protected:
    void SetUp() override { vhtranslation::TRANSLATION_MANAGER::create({}); }
    void TearDown() override {
        install_job_text_chooser(nullptr);
        vhtranslation::TRANSLATION_MANAGER::destroy();
    }
    static std::string render(const char* text, JOB* job) {
        vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(text));
        t.set_argument(1, vhtranslation::TRANSLATABLE_REFERENCE(job));
        return std::string(t.get_string(false).view());
    }
};

TEST_F(JobTest, FormattersAndJobsAnswerTheSameType) {
    JOB job;
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    const char* names[] = {"default", "short", "abbreviated", "lowercase", "plural", "female", "Female"};
    for (const char* name : names) {
        const vhtranslation::FORMATTER_REFERENCE formatter =
            manager->find_formatter(vhtranslation::make_formatter_key(vhcore::STRING("job"), vhcore::STRING(name)));
        ASSERT_TRUE(formatter) << name;
        EXPECT_EQ(&formatter->get_type(), &job.get_type()) << name;
        EXPECT_EQ(std::string(formatter->get_name().get_name().view()), name);
    }
    EXPECT_EQ(job.get_type(), vhcore::SYMBOL::intern("job"));
}

TEST_F(JobTest, ValueIsTheGrammarFormOrZero) {
    JOB job;
    EXPECT_EQ(job.get_job_value(), 0);
    job.grammar_form = 3;
    EXPECT_EQ(job.get_job_value(), 3);
    EXPECT_EQ(job.get_grammar_form(), 3);
    job.grammar_form = -1;
    EXPECT_EQ(job.get_grammar_form(), 0);
    EXPECT_EQ(job.team_type, 255);
}

TEST_F(JobTest, TheFormatHandsTheOptionWordsToTheChooser) {
    // Without a chooser the job prints nothing.
    EXPECT_EQ(render("<[%job#1-short]>", new JOB()), "<>");

    install_job_text_chooser([](const JOB& job, const JOB_TEXT_OPTIONS& o, const vhtranslation::VARIABLE&,
                                vhcore::STRING_BUILDER& out) {
        job.grammar_form = 2;
        out.append_format("%d:%c%c%c%c%c", job.job_code, o.female ? 'f' : '-', o.abbreviated ? 'a' : '-',
                          o.short_form ? 's' : '-', o.plural ? 'p' : '-', o.lower ? 'l' : '-');
    });
    JOB* job = new JOB();
    job->job_code = 12;
    vhtranslation::TRANSLATABLE_REFERENCE held(job);
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"[%job#1]", "12:-----"},
        {"[%job#1-short]", "12:--s--"},
        {"[%job#1-short-Female]", "12:f-s--"},
        {"[%job#1-female-abbreviated]", "12:fa---"},
        {"[%job#1-plural-lowercase]", "12:---pl"},
        {"[%job#1-FEMALE]", "job#1-FEMALE"},  // no such formatter
    };
    for (const Case& c : cases) {
        vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(c.text));
        t.set_argument(1, held);
        EXPECT_EQ(std::string(t.get_string(false).view()), c.result) << c.text;
    }
    EXPECT_EQ(job->get_job_value(), 2);
    job->force_lower_case = 1;
    EXPECT_TRUE(read_job_text_options(vhcore::STRING("default"), *job).lower);
}

}  // namespace
}  // namespace db
