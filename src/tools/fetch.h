#pragma once
// A results file fetched from where a lottery publishes it: an https:// or http:// address,
// or a plain file path (a local copy or mirror), within kPublishedFileLimit counted as it comes. Nothing but
// the one request leaves the machine: no other host is asked, no data is sent.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "published/published_file.h"

namespace lp::tools {

struct FetchLimits {
  long timeoutSeconds = 120;  // the whole transfer
  long connectSeconds = 20;   // the connection alone (never above the whole)
  long maxRedirects = 5;      // a loop ends here
};

struct Fetched {
  bool ok = false;
  std::string bytes;
  std::string contentType;  // as the server said, lower case; empty for a file
  std::string error;        // when not ok: what went wrong, in words
};

// Called while bytes arrive: the bytes so far and the total the server announced (0 when it
// did not).
using FetchProgress = std::function<void(std::int64_t received, std::int64_t total)>;

bool isWebAddress(std::string_view source);
bool isSecureAddress(std::string_view source);  // an https:// address
// Why a redirect from one address to the next is not followed: it leaves https:// for plain
// http://, or goes to an address that is not fetched; empty when it may be followed.
std::string redirectRefusal(std::string_view from, std::string_view to);

Fetched fetchSource(const std::string& source, const FetchLimits& limits, const FetchProgress& progress = {});

}  // namespace lp::tools
