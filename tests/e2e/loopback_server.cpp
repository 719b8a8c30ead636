/*
 * Answers a program's HTTP requests from a thread of the test, on a loopback port the system
 * picks. One server hands each path to an httplib handler, with or without TLS; the other works on
 * bare sockets and sends fixed bytes. Both bind in the constructor before the thread starts, so
 * base() gives the real port at once. The threads work through a plain pointer to the State, so
 * each destructor wakes its thread and joins it before the State goes.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_http {

struct LoopbackServer::State {
  // server is set from *owned, as made is empty by then, so owned must stay declared before it.
  // The base class reference lets TLS and plain servers be used alike.
  explicit State(std::unique_ptr<httplib::Server> made) : owned(std::move(made)), server(*owned) {}
  std::unique_ptr<httplib::Server> owned;
  httplib::Server& server;
  bool tls = false;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>(std::make_unique<httplib::Server>())) {
  start();
}

LoopbackServer::LoopbackServer(const std::string& certificate, const std::string& key)
    : state_(
          std::make_unique<State>(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()))) {
  state_->tls = true;
  start();
}

void LoopbackServer::start() {
  // A certificate or key that cannot be loaded shows up here. Both throws come before the thread
  // starts, since a constructor that throws runs no destructor to join it.
  if (!state_->server.is_valid()) throw std::runtime_error("the loopback server could not be set up");
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("no loopback port to listen on");
  state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
  // The socket listens from the bind on: a connection made before the loop runs waits for it.
}

LoopbackServer::~LoopbackServer() {
  {
    // The flag must be set under the mutex before the wake-up, or a handler in serveEndless could
    // miss it and the join below would wait for that handler without end.
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->stopped.notify_all();
  state_->server.stop();
  state_->thread.join();
}

void LoopbackServer::serve(const std::string& path, int status, std::string body, std::string contentType) {
  state_->server.Get(path, [status, body = std::move(body), contentType = std::move(contentType)](
                               const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, contentType.c_str());
  });
}

void LoopbackServer::serveEndless(const std::string& path) {
  State* state = state_.get();
  state_->server.Get(path, [state](const httplib::Request&, httplib::Response& response) {
    // httplib calls this again with the bytes sent so far as offset: at 0 it sends the header
    // line, without the literal's closing null, and at the next call it waits.
    response.set_chunked_content_provider("text/csv", [state](std::size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        static constexpr char kStart[] = "\"PRODUCT\",\"DRAW NUMBER\"\n";
        sink.write(kStart, sizeof kStart - 1);
        return true;
      }
      // Holds the connection open until the test ends; the client gives up first.
      std::unique_lock lock(state->mutex);
      state->stopped.wait(lock, [state] { return state->stopping; });
      return false;
    });
  });
}

void LoopbackServer::redirect(const std::string& path, const std::string& target) {
  state_->server.Get(path, [target](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(target);
  });
}

std::string LoopbackServer::base() const {
  return (state_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(state_->port);
}

int LoopbackServer::closedPort() {
  // A port the system gave out and that nobody listens on once the socket is closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which asks the system to choose; getsockname then reads the choice back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

struct RawLoopbackServer::State {
  std::string answer;
  int listener = -1;
  int port = 0;
  std::thread thread;
};

RawLoopbackServer::RawLoopbackServer(std::string answer) : state_(std::make_unique<State>()) {
  state_->answer = std::move(answer);
  // Close-on-exec keeps the socket out of programs the test starts, where a copy would hold the
  // port open.
  state_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (state_->listener < 0 || ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(state_->listener, 8) != 0 ||
      ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no loopback port to listen on");
  state_->port = ntohs(address.sin_port);
  state_->thread = std::thread([state = state_.get()] {
    for (;;) {
      const int connection = ::accept4(state->listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;  // the listener was shut down
      // The request is read to its blank line, so that closing never resets what was sent.
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // send may take a part of the answer, so the loop goes on from where it stopped.
      // MSG_NOSIGNAL turns a client that has gone into an error here instead of a SIGPIPE.
      for (std::size_t sent = 0; sent < state->answer.size();) {
        const ssize_t put =
            ::send(connection, state->answer.data() + sent, state->answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      ::shutdown(connection, SHUT_WR);
      // Reads until the client closes its side, so connections are served one at a time.
      while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(connection);
    }
  });
}

RawLoopbackServer::~RawLoopbackServer() {
  ::shutdown(state_->listener, SHUT_RDWR);
  // The shutdown makes the blocked accept4 fail, which ends the loop. The descriptor is closed
  // after the join, so the thread cannot meet its number reused.
  state_->thread.join();
  ::close(state_->listener);
}

std::string RawLoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

}  // namespace testing_http
