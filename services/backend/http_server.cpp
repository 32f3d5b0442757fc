#include "services/backend/http_server.h"

#include <httplib.h>

#include "platform/backend/request_signature.h"
#include "services/backend/service.h"
#include "services/backend/settings.h"

namespace backend_server {

HttpServer::HttpServer(Service& service, const Settings& settings)
    : server_(std::make_unique<httplib::Server>()), bind_(settings.bind), port_(settings.port) {
  const int threads = settings.threads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(1 << 20);
  server_->set_tcp_nodelay(true);
  // SO_REUSEADDR only: a restart binds at once, but a second server on the same port fails
  // instead of silently sharing its connections (what SO_REUSEPORT would allow).
  server_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->set_read_timeout(10, 0);
  server_->set_write_timeout(10, 0);
  server_->Post(".*", [&service](const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.path = req.path;
    r.body = req.body;
    r.app_id = req.get_header_value(backend::kHeaderAppId);
    r.timestamp = req.get_header_value(backend::kHeaderTimestamp);
    r.signature = req.get_header_value(backend::kHeaderSignature);
    r.authorization = req.get_header_value(backend::kHeaderAuthorization);
    Reply reply = service.Handle(r);
    res.status = reply.status;
    res.set_content(reply.body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json");
  });
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind() {
  if (port_ == 0) {
    port_ = server_->bind_to_any_port(bind_);
    return port_ > 0 ? port_ : -1;
  }
  return server_->bind_to_port(bind_, port_) ? port_ : -1;
}

bool HttpServer::Run() { return server_->listen_after_bind(); }

void HttpServer::Stop() {
  if (server_) server_->stop();
}

bool HttpServer::IsRunning() const { return server_->is_running(); }

}  // namespace backend_server
