// SPDX-License-Identifier: MIT
#include "tools/devsim/tcp_service.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/discovery/dotted_address.h"
#include "core/platform/socket.h"
#include "core/platform/socket_error.h"
#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"
#include "core/platform/wake_event.h"
#include "tools/devsim/event_log.h"
#include "tools/devsim/upgrade_receiver.h"
#include "tools/devsim/web_server.h"

namespace vorlisk::devsim {
namespace {

// Opens the devices' listeners, then lets one accept thread wait on all of them and on a stop
// event, and gives each accepted connection a thread of its own. That thread reads the first bytes
// to choose between the upgrade receiver and the web server, serves, and closes the connection.
// The registry is shared with these threads, and ports must be stored in it before they start,
// since devices are looked up by port. Destruction ends the accept thread first and the connection
// threads after it.
constexpr std::string_view kUpgradePrefix = "CMD:";
// Limits each wait, not the prefix as a whole: "C", "M", "D", ":" sent 9 s apart still count as an
// upgrade command.
constexpr auto kFirstBytesTimeout = std::chrono::milliseconds(10000);

struct Listener {
    Socket socket;
    uint32_t port = 0;
};

// A TCP socket bound to `address`:`port` (0: ephemeral); listening unless `refuse`, since a
// bound socket that does not listen makes every connection to it refused.
bool OpenListener(const std::string& address, uint32_t port, bool refuse, Listener& out,
                  std::string& error) {
    auto parsed = ParseStrictDottedAddress(address);
    // Checked before the cast to uint16_t below, which would turn 65616 into port 80.
    if (!parsed || port > 65535) {
        error = "bad HTTP listener address " + address + ":" + std::to_string(port);
        return false;
    }
    Socket socket = OpenTcpSocket();
    std::optional<Ipv4Endpoint> local;
    if (socket.Valid())
        SetReuseAddress(socket.Get(), true);
    // LocalEndpoint comes last because port 0 gets its real number only in Bind.
    if (!socket.Valid() || !Bind(socket.Get(), {*parsed, static_cast<uint16_t>(port)}) ||
        (!refuse && !Listen(socket.Get(), 64)) || !(local = LocalEndpoint(socket.Get()))) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                SocketErrorText(LastSocketError());
        return false;
    }
    out.socket = std::move(socket);
    out.port = local->port;
    return true;
}

// A device on a slow link receives through a small buffer; its connections inherit it.
void SlowLinkBuffer(const SimDevice& device, const Listener& listener) {
    if (device.upgrade_rate_kib > 0)
        SetReceiveBuffer(listener.socket.Get(), kSlowLinkReceiveBuffer);
}

// Reads until the first bytes tell an upgrade command from a web request.
std::string ReadFirstBytes(SocketHandle connection) {
    std::string received;
    char chunk[2048];
    // Reads on only while the bytes so far could still become "CMD:": "CM" waits for more, "GET"
    // ends the loop. The empty string is a prefix too, so there is at least one read attempt.
    while (received.size() < kUpgradePrefix.size() &&
           std::string_view(kUpgradePrefix).starts_with(received)) {
        // A time-out, a close or an error returns what has come so far, perhaps nothing, and Serve
        // then passes it on as a web request.
        if (WaitReadable(connection, kFirstBytesTimeout) != WaitResult::kReady)
            break;
        const IoResult got = Receive(connection, chunk, sizeof chunk);
        if (got.status != IoStatus::kDone || got.bytes == 0)
            break;
        // May hold bytes beyond the prefix, so callers must hand the whole string on or lose them.
        received.append(chunk, got.bytes);
    }
    return received;
}

// A connection its thread closes when done, and that a stop may shut down meanwhile; the lock
// keeps the stop from touching a descriptor number that was closed and reused.
class OpenConnection {
  public:
    explicit OpenConnection(Socket socket) : socket_(std::move(socket)) {}
    // Needs no lock: only the connection's own thread calls it, and that thread is also the one
    // that closes the socket.
    SocketHandle Handle() const { return socket_.Get(); }
    void Close() {
        std::lock_guard lock(mutex_);
        socket_.Reset();
    }
    bool Closed() {
        std::lock_guard lock(mutex_);
        return !socket_.Valid();
    }
    // Leaves the descriptor open. The serving thread sees its waits end, returns and closes it
    // itself.
    void ShutDown() {
        std::lock_guard lock(mutex_);
        if (socket_.Valid())
            vorlisk::ShutDown(socket_.Get());
    }

  private:
    std::mutex mutex_;
    Socket socket_;
};

class Service : public TcpService {
  public:
    Service(DeviceRegistry& devices, std::vector<Listener> listeners,
            std::vector<Listener> refusers)
        : devices_(devices), listeners_(std::move(listeners)), refusers_(std::move(refusers)) {
        // Started in the body, when the members AcceptLoop uses are already initialized.
        accept_thread_ = std::thread([this] { AcceptLoop(); });
    }
    ~Service() override {
        stop_.Signal();
        // Once this thread has ended, nothing adds to connections_, so the loops below need no
        // lock for the list.
        accept_thread_.join();
        // Ends every wait on the connections at once, whatever fault mode holds them.
        for (Worker& worker : connections_) worker.connection->ShutDown();
        // A separate loop, so that the threads wind down side by side instead of one after
        // another.
        for (Worker& worker : connections_) worker.thread.join();
    }

  private:
    void AcceptLoop() {
        std::vector<SocketHandle> handles;
        for (const Listener& listener : listeners_) handles.push_back(listener.socket.Get());
        // Goes last, so that index i means the same listener in handles and listeners_, and back()
        // is the stop event.
        handles.push_back(stop_.Handle());
        // Not a std::vector<bool>, which packs its bits and cannot be viewed as a span of bool.
        std::unique_ptr<bool[]> ready(new bool[handles.size()]);
        const std::span ready_span(ready.get(), handles.size());
        for (;;) {
            if (WaitAnyReadable(handles, ready_span, kWaitForever) == WaitResult::kFailed)
                return;
            // Looked at before the listeners, so a connection that arrives together with the stop
            // is not started.
            if (ready_span.back())
                return;
            for (size_t i = 0; i + 1 < handles.size(); ++i) {
                if (!ready_span[i])
                    continue;
                Socket connection = Accept(handles[i]);
                if (connection.Valid())
                    StartConnection(std::move(connection), listeners_[i].port);
            }
        }
    }

    void StartConnection(Socket connection, uint32_t port) {
        // Finished threads are collected here, when the next connection arrives; until then they
        // stay in the list.
        JoinFinished();
        auto open = std::make_shared<OpenConnection>(std::move(connection));
        // The shared pointer keeps the connection alive for both the thread and the list entry,
        // whichever lets go last.
        std::thread thread([this, port, open] {
            Serve(open->Handle(), port);
            open->Close();  // a close, not a shutdown: unread bytes make the reset "drop" needs
        });
        connections_.push_back({std::move(open), std::move(thread)});
    }

    void JoinFinished() {
        connections_.remove_if([](Worker& worker) {
            // Closing is the last thing the thread does, so the join below hardly waits.
            if (!worker.connection->Closed())
                return false;
            worker.thread.join();
            return true;
        });
    }

    void Serve(SocketHandle connection, uint32_t port) {
        // With a wildcard bind, the address the client connected to is what tells devices on one
        // port apart.
        const std::string local_ip =
            FormatDottedAddress(LocalEndpoint(connection).value_or(Ipv4Endpoint{}).address);
        std::string first = ReadFirstBytes(connection);
        if (first.starts_with(kUpgradePrefix)) {
            auto device = FindDevice(local_ip, port);
            // With no device on this port, the connection is closed unanswered.
            if (device)
                ServeUpgrade(connection, std::move(first), *device);
            return;
        }
        ServeWebConnection(connection, std::move(first), devices_, local_ip, port, stop_.Handle());
    }

    std::optional<SimDevice> FindDevice(const std::string& ip, uint32_t port) {
        // Returns a copy, so the registry's lock is not held during the transfer and later changes
        // do not reach an upload under way.
        return devices_.With([&](std::vector<SimDevice>& all) -> std::optional<SimDevice> {
            const SimDevice* chosen = nullptr;
            for (const SimDevice& device : all)
                if (device.http_port == port && (!chosen || device.ip == ip))
                    chosen = &device;
            return chosen ? std::optional<SimDevice>(*chosen) : std::nullopt;
        });
    }

    // Must outlive the service, whose threads use it until the destructor has joined them.
    DeviceRegistry& devices_;
    std::vector<Listener> listeners_;
    std::vector<Listener> refusers_;  // held only so their ports stay refused
    WakeEvent stop_;                  // signalled once, never drained: every wait on it ends
    struct Worker {
        std::shared_ptr<OpenConnection> connection;
        std::thread thread;
    };
    std::list<Worker> connections_;  // only the accept thread touches it until the end
    std::thread accept_thread_;
};

}  // namespace

std::unique_ptr<TcpService> StartTcpService(DeviceRegistry& devices,
                                            const std::string& bind_address) {
    std::vector<Listener> listeners;
    std::vector<Listener> refusers;
    std::map<uint32_t, size_t> by_port;  // fixed port -> listener index
    std::string error;
    const bool opened = devices.With([&](std::vector<SimDevice>& all) {
        for (SimDevice& device : all) {
            const bool refuse = device.web_fault == "refuse";
            auto shared = by_port.find(device.http_port);
            // Devices with the same fixed port share a listener, while port 0 and "refuse" open a
            // socket each: ports 80, 80 and 0 make two listeners.
            if (!refuse && device.http_port != 0 && shared != by_port.end()) {
                // Set on the shared socket, so one slow device gives the small buffer to every
                // device on that port.
                SlowLinkBuffer(device, listeners[shared->second]);
                continue;
            }
            Listener listener;
            if (!OpenListener(bind_address, device.http_port, refuse, listener, error))
                return false;
            // Replaces 0 with the real port, by which FindDevice later finds the device; a fixed
            // port stays as it was.
            device.http_port = listener.port;
            if (refuse) {
                refusers.push_back(std::move(listener));
            } else {
                SlowLinkBuffer(device, listener);
                // The size before push_back is the new listener's index. An index stays valid when
                // the vector grows, a pointer would not.
                by_port[listener.port] = listeners.size();
                listeners.push_back(std::move(listener));
            }
        }
        // A second pass, so that no "listening" line appears unless every listener could be
        // opened.
        for (const SimDevice& device : all)
            LogLine("listening http=" + std::to_string(device.http_port) + " ip=" + device.ip);
        return true;
    });
    if (!opened) {
        std::fprintf(stderr, "vorlisk-devsim: %s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<Service>(devices, std::move(listeners), std::move(refusers));
}

}  // namespace vorlisk::devsim
