/*
 * Each load method ends in start(), which asks the should-start callback, checks the address,
 * records address, HTML and kind, redraws the caption and posts the finish report to the Director.
 * reload() hands those three recorded values back to start(). A tap lets Widget finish the touch
 * first, then takes the first link out of the recorded page and sends it down the same path.
 */
#include "engine/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

namespace {

// Checks just the characters before the first colon, so "about:blank" passes without "://", while
// "page?t=1:2" fails on its question mark.
bool hasScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

std::string resolve(const std::string& base, const std::string& link) {
    if (link.empty() || hasScheme(link) || base.empty()) return link;
    if (link[0] == '/') {
        // Root-relative: keep the scheme and host of the base.
        size_t hostStart = base.find("://");
        size_t pathStart = hostStart == std::string::npos ? std::string::npos : base.find('/', hostStart + 3);
        return (pathStart == std::string::npos ? base : base.substr(0, pathStart)) + link;
    }
    size_t slash = base.rfind('/');
    size_t hostStart = base.find("://");
    if (slash == std::string::npos || (hostStart != std::string::npos && slash < hostStart + 3)) {
        return base + "/" + link;
    }
    return base.substr(0, slash + 1) + link;
}

}  // namespace

WebView* WebView::create() { return createWithInit<WebView>(); }

bool WebView::init() {
    if (!Widget::init()) return false;
    panel_ = LayerColor::create(Color4B(236, 236, 236, 255), 0, 0);
    Widget::addChild(panel_, -1);
    setTouchEnabled(true);
    return true;
}

void WebView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (panel_) panel_->setContentSize(size);
    updatePanel();
}

void WebView::loadURL(const std::string& url) { start(url, "", false); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    start(baseURL.empty() ? "about:blank" : baseURL, html, true);
}

void WebView::loadData(const std::string& data, const std::string& mimeType, const std::string& encoding,
                       const std::string& baseURL) {
    if (mimeType != "text/html") log("WebView: showing %s data as a page", mimeType.c_str());
    (void)encoding;
    loadHTMLString(data, baseURL);
}

void WebView::reload() {
    if (!url_.empty()) start(url_, html_, isDocument_);
}

void WebView::followLink(const std::string& url) { start(url, "", false); }

std::string WebView::getFirstLink() const {
    if (!isDocument_) return url_;
    for (const char* key : {"href=\"", "href='"}) {
        size_t at = html_.find(key);
        if (at == std::string::npos) continue;
        // Both search keys are six characters long, and the last one, key[5], is the quote that
        // must also close the value.
        at += 6;
        size_t end = html_.find(key[5], at);
        if (end == std::string::npos) continue;
        return resolve(url_ == "about:blank" ? "" : url_, html_.substr(at, end - at));
    }
    return {};
}

void WebView::start(const std::string& url, const std::string& html, bool isDocument) {
    // The callback may drop the last outside reference to this view; the posted tasks copy this
    // reference to live until they run.
    RefPtr<WebView> keep(this);
    if (shouldStart_ && !shouldStart_(this, url)) return;
    // A refused address returns before the fields are written, so the current page stays.
    if (url.empty() || (!isDocument && !hasScheme(url))) {
        log("WebView: cannot load '%s'", url.c_str());
        if (didFail_) {
            Director::getInstance()->postTask([keep, url] {
                if (keep->didFail_) keep->didFail_(keep.get(), url);
            });
        }
        return;
    }
    url_ = url;
    html_ = html;
    isDocument_ = isDocument;
    updatePanel();
    // A page arrives a moment later, never inside the call that asked for it.
    Director::getInstance()->postTask([keep, url] {
        // If A and then B are loaded before the tasks run, url_ is already B and only B is
        // reported.
        if (keep->didFinish_ && keep->url_ == url) keep->didFinish_(keep.get(), url);
    });
}

void WebView::onTouchEnded(Touch* touch) {
    // Read before the base call, which clears the highlight. A touch handed to a scroll view has
    // lost it too, so scrolling follows no link.
    bool inside = isHighlighted() && hitTest(touch->getLocation());
    RefPtr<WebView> keep(this);
    Widget::onTouchEnded(touch);
    if (!inside) return;
    std::string link = getFirstLink();
    if (!link.empty()) followLink(link);
}

void WebView::updatePanel() {
    if (!panel_) return;
    const Size& s = getContentSize();
    if (!caption_) {
        Label* label = Label::createWithSystemFont("", "Arial", 20);
        if (!label) return;
        label->setTextColor(Color4B(90, 90, 90, 255));
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        Widget::addChild(label, 0);
        caption_ = label;
    }
    auto* label = static_cast<Label*>(caption_);
    // Leaves 10 points free on each side: width 200 wraps at 180, and width 10 gives 1 instead of
    // -10.
    label->setMaxLineWidth(std::max(1.0f, s.width - 20));
    label->setString(url_.empty() ? "(no page)" : url_);
    label->setPosition(s.width / 2, s.height / 2);
}

}  // namespace engine
