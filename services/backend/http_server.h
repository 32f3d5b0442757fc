#pragma once
// HTTP front of the service (cpp-httplib): every POST goes to Service::Handle.
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace backend_server {

class Service;
struct Settings;

class HttpServer {
 public:
  HttpServer(Service& service, const Settings& settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the configured address (port 0: a free one). Returns the port, or -1.
  int Bind();
  // Serves until Stop(). Returns false when it could not serve.
  bool Run();
  // Safe from any thread.
  void Stop();
  bool IsRunning() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string bind_;
  int port_;
};

}  // namespace backend_server
