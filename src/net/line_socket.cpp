// Line mode: received bytes are buffered and handed to OnDataAvailable one complete line at a
// time, with optional echo and editing (backspace, tab to the next multiple of 8).
#include <cstring>

#include "framework/widgets/socket_notifier.h"
#include "net/async_socket.h"

namespace net {

TCustomLineSocket::TCustomLineSocket(fw::TComponent* AOwner) : TCustomSocksSocket(AOwner) {}

void TCustomLineSocket::SetLineMode(bool v) {
    if (lineMode_ == v) return;
    lineMode_ = v;
    // What is buffered is delivered again under the new mode.
    if (rcvdCnt_ > 0 || lineLength_ > 0) fw::PostMessage(window_, WM_TRIGGER_DATA_AVAILABLE, 0, 0);
}

void TCustomLineSocket::WndProc(fw::TMessage& msg) {
    if (msg.Msg != WM_TRIGGER_DATA_AVAILABLE) {
        TCustomSocksSocket::WndProc(msg);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    try {
        while (!alive.expired() && rcvdCnt_ > 0) {
            int before = rcvdCnt_;
            FireDataAvailable(0);
            if (alive.expired() || rcvdCnt_ >= before) break;
        }
    } catch (const std::exception& e) {
        if (!alive.expired()) HandleHandlerException(e);
    }
}

int32_t TCustomLineSocket::GetRcvdCount() {
    if (lineLength_ > 0) return lineLength_ - lineRead_;
    if (rcvdCnt_ > 0 && !lineMode_) return rcvdCnt_;
    return TCustomSocksSocket::GetRcvdCount();
}

int TCustomLineSocket::RecvRaw(void* buffer, int len, int flags) {
    if (len <= 0) return 0;
    if (lineLength_ > 0) {
        int n = std::min(len, lineLength_ - lineRead_);
        std::memcpy(buffer, rcvdPtr_.data() + lineRead_, static_cast<size_t>(n));
        lineRead_ += n;
        return n;
    }
    if (rcvdCnt_ > 0 && !lineMode_) {
        int n = std::min(len, rcvdCnt_);
        std::memcpy(buffer, rcvdPtr_.data(), static_cast<size_t>(n));
        std::memmove(rcvdPtr_.data(), rcvdPtr_.data() + n, static_cast<size_t>(rcvdCnt_ - n));
        rcvdCnt_ -= n;
        return n;
    }
    return TCustomSocksSocket::RecvRaw(buffer, len, flags);
}

void TCustomLineSocket::EditLine(int newStart, int& len) {
    // The edited bytes are written over the new part as they are produced; the line never
    // grows past the bytes read except by tabs, so the buffer is made room for first.
    std::vector<uint8_t> in(rcvdPtr_.begin() + newStart, rcvdPtr_.begin() + newStart + len);
    std::string echo;
    int out = newStart;
    auto put = [&](uint8_t c) {
        if (static_cast<size_t>(out) + 1 >= rcvdPtr_.size()) rcvdPtr_.resize(rcvdPtr_.size() * 2 + 16);
        rcvdPtr_[static_cast<size_t>(out++)] = c;
    };
    for (uint8_t c : in) {
        if (c == 8) {
            if (out > 0) {
                --out;
                if (LineEcho) echo += "\b \b";
            }
        } else if (c == 9) {
            do {
                put(' ');
                if (LineEcho) echo += ' ';
            } while (out % 8 != 0);
        } else {
            put(c);
            if (LineEcho) echo += static_cast<char>(c);
        }
    }
    len = out - newStart;
    rcvdPtr_[static_cast<size_t>(out)] = 0;
    if (!echo.empty() && state_ == TSocketState::wsConnected) Send(echo.data(), static_cast<int>(echo.size()));
}

bool TCustomLineSocket::FireDataAvailable(uint16_t error) {
    if (!lineMode_ || LineEnd.empty() || SocksHandshaking()) {
        // A line left partly read when line mode went off is read first, through RecvRaw.
        return TCustomSocksSocket::FireDataAvailable(error);
    }
    std::weak_ptr<bool> alive = alive_;
    int n = TCustomSocksSocket::GetRcvdCount();
    int searchFrom;
    if (n > 0) {
        if (rcvdPtr_.size() < static_cast<size_t>(rcvdCnt_ + n + 1)) rcvdPtr_.resize(static_cast<size_t>(rcvdCnt_ + n + 1));
        int got = TCustomSocksSocket::RecvRaw(rcvdPtr_.data() + rcvdCnt_, n, 0);
        if (got <= 0) {
            if (rcvdCnt_ == 0) return true;
            got = 0;
        } else {
            readCount_ += got;
        }
        rcvdPtr_[static_cast<size_t>(rcvdCnt_ + got)] = 0;
        if (got > 0) {
            if (LineEdit) {
                EditLine(rcvdCnt_, got);
            } else if (LineEcho && state_ == TSocketState::wsConnected) {
                Send(rcvdPtr_.data() + rcvdCnt_, got);
            }
        }
        searchFrom = std::max(0, rcvdCnt_ - static_cast<int>(LineEnd.size()));
        rcvdCnt_ += got;
    } else {
        if (rcvdCnt_ == 0) return true;
        searchFrom = 0;
    }
    const int endLen = static_cast<int>(LineEnd.size());
    while (lineMode_) {
        int found = -1;
        for (int i = searchFrom; i + endLen <= rcvdCnt_; ++i) {
            if (std::memcmp(rcvdPtr_.data() + i, LineEnd.data(), static_cast<size_t>(endLen)) == 0) {
                found = i;
                break;
            }
        }
        if (found < 0) break;
        lineLength_ = found + endLen;
        lineRead_ = 0;
        // The handler reads the line; one that reads nothing, or no handler at all, drops it.
        while (lineMode_ && lineRead_ < lineLength_) {
            int before = lineRead_;
            if (!TCustomSocksSocket::FireDataAvailable(0)) break;
            if (alive.expired()) return true;
            if (lineRead_ == before) break;
        }
        // A line left partly read because the handler switched line mode off keeps its
        // unread rest at the front, ahead of the bytes that follow.
        int consumed = !lineMode_ && lineRead_ < lineLength_ ? lineRead_ : lineLength_;
        std::memmove(rcvdPtr_.data(), rcvdPtr_.data() + consumed, static_cast<size_t>(rcvdCnt_ - consumed));
        rcvdCnt_ -= consumed;
        lineLength_ = 0;
        lineRead_ = 0;
        searchFrom = 0;
    }
    return true;
}

void TCustomLineSocket::FireSessionClosed(uint16_t error) {
    std::weak_ptr<bool> alive = alive_;
    if (lineMode_ && rcvdCnt_ > 0) {
        lineLength_ = rcvdCnt_;
        lineRead_ = 0;
        while (lineRead_ < lineLength_) {
            int before = lineRead_;
            if (!TCustomSocksSocket::FireDataAvailable(0)) break;
            if (alive.expired()) return;
            if (lineRead_ == before) break;
        }
        if (alive.expired()) return;
        rcvdCnt_ = 0;
        lineLength_ = 0;
        lineRead_ = 0;
    }
    rcvdPtr_.clear();
    rcvdPtr_.shrink_to_fit();
    rcvdCnt_ = 0;
    TCustomSocksSocket::FireSessionClosed(error);
}

}  // namespace net
