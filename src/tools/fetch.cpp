#include "tools/fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "files/file_io.h"
#include "tools/tool_support.h"

namespace lp::tools {

namespace {

struct Transfer {
  std::string bytes;
  bool tooLarge = false;
  const FetchProgress* progress = nullptr;
};

std::size_t takeBytes(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (static_cast<std::int64_t>(transfer.bytes.size() + length) > kPublishedFileLimit) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer.bytes.append(data, length);
  return length;
}

int reportProgress(void* context, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(context);
  if (transfer.progress != nullptr && *transfer.progress) (*transfer.progress)(received, total);
  return 0;
}

std::string curlReason(CURLcode code, const char* detail, const FetchLimits& limits) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return "the server's name does not resolve (no network, or a wrong name)";
    case CURLE_COULDNT_RESOLVE_PROXY: return "the proxy's name does not resolve";
    case CURLE_COULDNT_CONNECT: return "the connection was refused or could not be made";
    case CURLE_OPERATION_TIMEDOUT:
      return "no complete answer within " + std::to_string(limits.timeoutSeconds) +
             " seconds (--timeout gives more)";
    case CURLE_PEER_FAILED_VERIFICATION: return "the server's certificate does not verify";
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(limits.maxRedirects) + " redirects (a redirect loop?)";
    case CURLE_UNSUPPORTED_PROTOCOL: return "only https:// and http:// addresses are fetched";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "the answer was cut short";
    default: break;
  }
  std::string words = curl_easy_strerror(code);
  if (detail != nullptr && *detail != '\0') words += std::string(": ") + detail;
  return words;
}

Fetched fetchFile(const std::string& path) {
  Fetched fetched;
  FileContent content = readWholeFile(path, kPublishedFileLimit);
  if (!content.bytes) {
    fetched.error = content.tooLarge ? overFileLimit() : content.reason;
    return fetched;
  }
  fetched.ok = true;
  fetched.bytes = std::move(*content.bytes);
  return fetched;
}

}  // namespace

bool isWebAddress(std::string_view source) {
  auto startsWith = [&](std::string_view scheme) {
    return source.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), source.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
  };
  return startsWith("https://") || startsWith("http://");
}

Fetched fetchSource(const std::string& source, const FetchLimits& limits, const FetchProgress& progress) {
  if (!isWebAddress(source)) return fetchFile(source);
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  Fetched fetched;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    fetched.error = "the transfer could not be set up";
    return fetched;
  }
  Transfer transfer;
  transfer.progress = &progress;
  char detail[CURL_ERROR_SIZE] = {};
  const bool secure = source.size() > 5 && std::tolower(static_cast<unsigned char>(source[4])) == 's';
  curl_easy_setopt(curl, CURLOPT_URL, source.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves https for plain http.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(limits.connectSeconds, limits.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kPublishedFileLimit));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "lottopick/" LOTTOPICK_VERSION);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  if (type != nullptr) {
    fetched.contentType = type;
    for (char& c : fetched.contentType) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  curl_easy_cleanup(curl);

  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) fetched.error = overFileLimit();
  else if (code != CURLE_OK) fetched.error = curlReason(code, detail, limits);
  else if (status >= 400) fetched.error = "the server answered HTTP " + std::to_string(status);
  else if (status >= 300)
    fetched.error = "the server answered HTTP " + std::to_string(status) + " without a place to go";
  else {
    fetched.ok = true;
    fetched.bytes = std::move(transfer.bytes);
  }
  return fetched;
}

}  // namespace lp::tools
