#pragma once
// What the roads through the server commands share: a registered teacher, the requests of
// one mode the stand-in took, and the plain messages shown.
#include <string>
#include <vector>

#include "app/app_road.h"

namespace approad {

class ServerRoad : public AppRoad {
protected:
    // An account with log-on name, password, e-mail, class number and a backup made today.
    void Registered() {
        Setting("WR", "1");
        Setting("WN", "JOHN DOE");
        Setting("WP", "SECRET");
        Setting("EM", "john@school.example");
        Setting("FN", "John Doe");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
    }
    std::vector<testsupport::RecordedRequest> RequestsOf(const std::string& mode) const {
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& r : Server.Requests())
            if (r.Mode == mode) out.push_back(r);
        return out;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : Dialogs.Records())
            if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
        return out;
    }
};

}  // namespace approad
