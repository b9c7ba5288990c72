// product-server: serves the program's form posts on 127.0.0.1 the way the product server
// does, keeps every posted body in a folder and answers with replies in the server's format.
//
//   product-server [--port N] [--folder DIR] [--reply MODE=FILE]... [--default FILE]
//
// Each --reply answers every post of that FORMMODE with the bytes of FILE; --default answers
// every other post (otherwise the reply is the status word SUCCESS). The program is pointed
// at it with TALLIBAR_SERVER=http://127.0.0.1:N (see README.md).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "support/product_server.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

int Usage() {
    std::cerr << "usage: product-server [--port N] [--folder DIR] [--reply MODE=FILE]... [--default FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8080;
    std::string folder = "product-server-posts";
    std::string defaultReply;
    bool haveDefault = false;
    std::vector<std::pair<std::string, std::string>> modeReplies;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (arg == "--port") {
            port = std::atoi(value.c_str());
            if (port < 0 || port > 65535) return Usage();
        } else if (arg == "--folder") {
            folder = value;
        } else if (arg == "--reply") {
            size_t eq = value.find('=');
            std::string body;
            if (eq == std::string::npos || !ReadWhole(value.substr(eq + 1), body)) {
                std::cerr << "product-server: cannot read the reply " << value << "\n";
                return 2;
            }
            modeReplies.emplace_back(value.substr(0, eq), body);
        } else if (arg == "--default") {
            if (!ReadWhole(value, defaultReply)) {
                std::cerr << "product-server: cannot read " << value << "\n";
                return 2;
            }
            haveDefault = true;
        } else {
            return Usage();
        }
    }
    testsupport::ProductServer server(folder, port);
    for (const auto& m : modeReplies) server.SetModeReply(m.first, m.second);
    if (haveDefault) {
        server.SetHandler([&](const testsupport::RecordedRequest& r) {
            testsupport::ScriptedReply reply;
            bool found = server.PostedClassReply(r, reply);
            for (const auto& m : modeReplies)
                if (m.first == r.Mode) {
                    reply.Body = m.second;
                    found = true;
                }
            if (!found) reply.Body = defaultReply;
            return reply;
        });
    }
    if (!server.Start()) {
        std::cerr << "product-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "product-server listening on " << server.BaseUrl() << ", keeping posts in " << folder << "\n"
              << std::flush;
    size_t shown = 0;
    while (!stopRequested) {
        server.WaitForRequests(shown + 1, 200);
        // One request at a time: the posts kept so far may be large, and are not copied again.
        for (const size_t count = server.RequestCount(); shown < count; ++shown) {
            const testsupport::RecordedRequest r = server.RequestAt(shown);
            std::cout << r.Method << " " << r.Target << " FORMMODE=" << r.Mode << " (" << r.Body.size()
                      << " bytes)\n"
                      << std::flush;
        }
    }
    server.Stop();
    return 0;
}
