#pragma once
// A small HTTP server on the loopback interface, started by a test for the program to fetch
// from: each path answers as the test says, faults included. The network is never needed.

#include <memory>
#include <string>

namespace testing_http {

class LoopbackServer {
 public:
  LoopbackServer();
  // Over TLS with this certificate and key (PEM files).
  LoopbackServer(const std::string& certificate, const std::string& key);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // path answers with status, the body and its content type.
  void serve(const std::string& path, int status, std::string body, std::string contentType = "text/csv");
  // path sends a first piece of a body that never ends, until the server stops.
  void serveEndless(const std::string& path);
  // path redirects to target.
  void redirect(const std::string& path, const std::string& target);

  // "http://127.0.0.1:PORT", or https:// over TLS
  std::string base() const;
  // A port on the loopback interface where nothing listens.
  static int closedPort();

 private:
  void start();
  struct State;
  std::unique_ptr<State> state_;
};

// A server on the loopback interface that answers every request with the same bytes, as
// they are, then closes the connection: for answers no HTTP server library would send.
class RawLoopbackServer {
 public:
  explicit RawLoopbackServer(std::string answer);
  ~RawLoopbackServer();
  RawLoopbackServer(const RawLoopbackServer&) = delete;
  RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

  std::string base() const;  // "http://127.0.0.1:PORT"

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testing_http
