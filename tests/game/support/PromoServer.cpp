/*
 * Scripts a loopback promotion server and reads back what it was asked. The constructor gives the
 * known paths a default answer and leaves other paths to a fallback that picks a picture by the
 * start of its name. A test builds list elements with game, publishes them with listGames, lets
 * the client run and then checks requestsTo or paths. Since http is public, a test can also set
 * replies of its own.
 */
#include "game/support/PromoServer.h"

#include <fstream>
#include <sstream>

#include "online/GeneralizeServer.h"

namespace game::testing {

using engine::testing::LoopbackReply;
using engine::testing::RecordedRequest;

PromoServer::PromoServer() {
    const std::string ok = R"({"code":"000000"})";
    http.reply(GeneralizeServer::kRegisterPath, LoopbackReply::text(ok));
    http.reply(GeneralizeServer::kReportPath, LoopbackReply::text(ok));
    http.reply(GeneralizeServer::kConfirmPath, LoopbackReply::text(ok));
    http.reply(GeneralizeServer::kRewardsPath, LoopbackReply::text(R"({"code":"RE0001"})"));
    listGames({});
    const std::string icon = assetBytes("menu/ktpoint.png");
    const std::string poster = assetBytes("menu/jckuang.png");
    // The picture bytes are captured by copy because the handler runs after the constructor's
    // locals are gone.
    http.setFallback([icon, poster](const RecordedRequest& r) {
        auto served = [&r](const char* prefix) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test: "/pic/icon-12.png" is served as "icon".
            return r.path.rfind(std::string("/pic/") + prefix, 0) == 0;
        };
        if (served("icon")) return LoopbackReply::text(icon).type("image/png");
        if (served("poster")) return LoopbackReply::text(poster).type("image/png");
        // Still labelled as PNG, so the type gives no hint and only decoding the bytes shows that
        // they are no picture.
        if (served("bad")) return LoopbackReply::text("<html>not a picture</html>").type("image/png");
        if (served("huge")) return LoopbackReply::huge(size_t{5} << 20).type("image/png");
        return LoopbackReply::withStatus(404);
    });
}

std::string PromoServer::game(const std::string& appId, const std::string& icon,
                              const std::string& poster) const {
    // Default names keep the prefix the fallback looks for: appId "12" gives "/pic/icon-12.png"
    // and "/pic/poster-12.png". A test passes a name such as "bad" or "huge" to get the other
    // answers.
    const std::string iconUrl = pictureUrl(icon.empty() ? "icon-" + appId : icon);
    const std::string posterUrl = pictureUrl(poster.empty() ? "poster-" + appId : poster);
    return R"({"gameInfoId":"7","operatingSystem":"android","language":"en","appId":")" + appId +
           R"(","packageName":"org.games.g)" + appId + R"(","schemes":"g)" + appId +
           R"(://","downloadUrl":")" + http.url("/get/" + appId) + R"(","name":"Game )" + appId +
           R"(","fullIcon":")" + iconUrl + R"(","fullImagePath":")" + posterUrl + R"(","fullIconButton":")" +
           iconUrl + R"("})";
}

void PromoServer::listGames(const std::vector<std::string>& elements, const std::string& code) {
    std::string body = R"({"code":")" + code + R"(","gameInfoList":[)";
    // Elements go in as they are, so each must already be a JSON object. The comma precedes all
    // but the first, and an empty list gives "gameInfoList":[].
    for (size_t i = 0; i < elements.size(); ++i) body += (i ? "," : "") + elements[i];
    body += "]}";
    http.reply(GeneralizeServer::kGameListPath, LoopbackReply::text(body));
}

std::vector<RecordedRequest> PromoServer::requestsTo(const std::string& path) const {
    // Matches are copied, so the result stays as it is when more requests come in.
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& r : http.requests()) {
        if (r.path == path) found.push_back(r);
    }
    return found;
}

std::vector<std::string> PromoServer::paths() const {
    std::vector<std::string> all;
    for (const RecordedRequest& r : http.requests()) all.push_back(r.path);
    return all;
}

std::string PromoServer::assetBytes(const std::string& asset) {
    // Binary mode keeps the picture bytes unchanged; an asset that can't be opened gives an empty
    // string, not an error.
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/assets/" + asset, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace game::testing
