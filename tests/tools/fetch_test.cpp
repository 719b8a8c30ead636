#include "tools/fetch.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::tools {
namespace {

// Each step of a chain of redirects is judged on its own: only a step from https:// to plain
// http:// and a step to an address that is not fetched are refused, in any letter case.
TEST(Redirects, AStepFromHttpsToHttpOrOffTheWebIsRefused) {
  struct Case {
    const char* from;
    const char* to;
    const char* refusal;  // its end; empty: followed
  };
  const Case cases[] = {
      {"http://a/x", "https://b/y", ""},
      {"https://a/x", "https://b/y", ""},
      {"http://a/x", "http://b/y", ""},
      {"HTTP://a/x", "HTTPS://b/y", ""},
      {"https://a/x", "http://b/y", ": a redirect never goes from https:// to plain http://"},
      {"HTTPS://a/x", "Http://b/y", ": a redirect never goes from https:// to plain http://"},
      {"https://a/x", "ftp://b/y",
       "redirected to ftp://b/y: only https:// and http:// addresses are fetched"},
      {"http://a/x", "file:///etc/passwd", ": only https:// and http:// addresses are fetched"},
      {"http://a/x", "https:/", ": only https:// and http:// addresses are fetched"},
  };
  for (const Case& c : cases) {
    const std::string refusal = redirectRefusal(c.from, c.to);
    EXPECT_TRUE(refusal.ends_with(c.refusal)) << c.from << " -> " << c.to << ": " << refusal;
    EXPECT_EQ(refusal.empty(), *c.refusal == '\0') << c.from << " -> " << c.to << ": " << refusal;
  }
  EXPECT_EQ(redirectRefusal("https://a/x", "http://b/\x1b[2J"),
            "redirected from https://a/x to http://b/\\x1B[2J: a redirect never goes from https:// to plain "
            "http://");
}

}  // namespace
}  // namespace lp::tools
