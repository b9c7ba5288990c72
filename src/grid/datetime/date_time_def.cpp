// The definition's counted link list and the links that watch definitions.
#include "grid/datetime/date_time_def.h"

#include <algorithm>

namespace grid {

TgdDateTimeLink::~TgdDateTimeLink() {
    // A link that goes before its definitions leaves none of their lists pointing at it.
    std::vector<TgdDateTimeDefComponent*> defs;
    defs.swap(listedIn_);
    for (TgdDateTimeDefComponent* def : defs) {
        auto it = std::find(def->links_.begin(), def->links_.end(), this);
        if (it == def->links_.end()) continue;
        size_t i = static_cast<size_t>(it - def->links_.begin());
        def->links_.erase(it);
        def->uses_.erase(def->uses_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool TgdDateTimeLink::Listed(const TgdDateTimeDefComponent* def) const {
    return std::find(listedIn_.begin(), listedIn_.end(), def) != listedIn_.end();
}

void TgdDateTimeLink::Attach(TgdDateTimeDefComponent* def) {
    if (def) def->AddLink(this);
}

void TgdDateTimeLink::Detach(TgdDateTimeDefComponent* def) {
    if (def) def->RemoveLink(this);
}

TgdDateTimeDefComponent::~TgdDateTimeDefComponent() {
    // A link told may detach itself while being told; walk a copy.
    std::vector<TgdDateTimeLink*> links = links_;
    for (TgdDateTimeLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) continue;
        link->DateTimeDefDestroyed(this);
    }
    for (TgdDateTimeLink* link : links_) std::erase(link->listedIn_, this);
    links_.clear();
    uses_.clear();
}

void TgdDateTimeDefComponent::AddLink(TgdDateTimeLink* link) {
    auto it = std::find(links_.begin(), links_.end(), link);
    if (it != links_.end()) {
        ++uses_[static_cast<size_t>(it - links_.begin())];
        return;
    }
    links_.push_back(link);
    uses_.push_back(1);
    link->listedIn_.push_back(this);
}

void TgdDateTimeDefComponent::RemoveLink(TgdDateTimeLink* link) {
    auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end()) return;
    size_t i = static_cast<size_t>(it - links_.begin());
    if (--uses_[i] > 0) return;
    links_.erase(it);
    uses_.erase(uses_.begin() + static_cast<std::ptrdiff_t>(i));
    std::erase(link->listedIn_, this);
}

int32_t TgdDateTimeDefComponent::LinkUses(const TgdDateTimeLink* link) const {
    auto it = std::find(links_.begin(), links_.end(), link);
    return it == links_.end() ? 0 : uses_[static_cast<size_t>(it - links_.begin())];
}

}  // namespace grid
