// The documents: links that resolve, and the user guide and manual pages
// current with the help texts they are made from.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// The anchor a heading gets on the common Markdown hosts: lower case, spaces
// as '-', other punctuation dropped.
std::string heading_anchor(const std::string& heading) {
    std::string a;
    for (unsigned char c : heading) {
        if (std::isalnum(c) || c == '-' || c == '_') a += static_cast<char>(std::tolower(c));
        else if (c == ' ') a += '-';
    }
    return a;
}

bool has_anchor(const std::string& text, const std::string& anchor) {
    if (text.find("id=\"" + anchor + "\"") != std::string::npos) return true;
    static const std::regex heading(R"(^#+ +(.*)$)", std::regex::multiline);
    for (std::sregex_iterator h(text.begin(), text.end(), heading), end; h != end; ++h) {
        if (heading_anchor((*h)[1]) == anchor) return true;
    }
    return false;
}

// Every relative link of a Markdown file: "" when all resolve, else the
// broken ones.
std::string broken_links(const fs::path& file) {
    const std::string text = read_file_text(file);
    static const std::regex link(R"(\]\(([^)\s]+)\))");
    std::string broken;
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
        const std::string target = (*m)[1];
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
        const size_t hash = target.find('#');
        const std::string path = target.substr(0, hash);
        const fs::path resolved = path.empty() ? file : file.parent_path() / path;
        bool ok = fs::exists(resolved);
        if (ok && hash != std::string::npos && resolved.extension() == ".md") {
            ok = has_anchor(read_file_text(resolved), target.substr(hash + 1));
        }
        if (!ok) broken += " " + target;
    }
    return broken;
}
}  // namespace

TEST(UserDocs, LinksOfTheDocumentsResolve) {
    const fs::path src = source_dir();
    std::vector<fs::path> files = {src / "README.md", src / "CONTRIBUTING.md"};
    for (const auto& e : fs::directory_iterator(src / "docs")) {
        if (e.path().extension() == ".md") files.push_back(e.path());
    }
    for (const auto& f : files) EXPECT_EQ("", broken_links(f)) << f;

    // The check itself: a missing file and a missing anchor are found.
    const std::string dir = fresh_dir("doc_links");
    {
        std::ofstream(dir + "/a.md") << "# Top part\n[ok](#top-part) [ok](b.md#x) [no](c.md) [no](b.md#y)\n";
        std::ofstream(dir + "/b.md") << "<a id=\"x\"></a>\n";
    }
    EXPECT_EQ(" c.md b.md#y", broken_links(dir + "/a.md"));
}

TEST(UserDocs, GuideAndManualPagesAreCurrentWithTheHelpTexts) {
    std::string out;
    EXPECT_EQ(0, run_capture("/usr/bin/python3 " + source_dir() + "/tools/make_user_docs.py --check", &out, &out))
        << out;
}

// man renders both pages without a warning; each holds the batch topic's
// options and messages.
TEST(UserDocs, ManualPagesRender) {
    for (const char* page : {"strandweave", "strandweave_batch"}) {
        SCOPED_TRACE(page);
        const std::string file = source_dir() + "/docs/man/" + page + ".1";
        std::string out, err;
        ASSERT_EQ(0, run_capture("MANWIDTH=80 man --warnings -l " + file, &out, &err)) << err;
        EXPECT_EQ("", err);
        for (const char* text : {"NAME", "SYNOPSIS", "-o std", "Output file type is undefined!", "KEL_RNA_ROOT",
                                 "EXIT STATUS", "SEE ALSO"}) {
            EXPECT_NE(std::string::npos, out.find(text)) << text << "\n" << out;
        }
        EXPECT_NE(std::string::npos, out.find(std::string(page) + " - ")) << out;
    }
}
