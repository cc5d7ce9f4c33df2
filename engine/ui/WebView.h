#pragma once
// A rectangle that stands for a web page: it takes an address or an HTML string (with a base
// address), asks the should-start-loading callback before every load (a refused load leaves the
// current page), and reports the finished load on the next frame. It shows a plain panel with the
// page's address and does not render HTML. A tap on the panel acts as following the page's first link
// (or its own address when it has none), which goes through the same callback, as a click in a real
// page would.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;
class LayerColor;

class WebView : public Widget {
  public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadCallback = std::function<void(WebView* sender, const std::string& url)>;

    static WebView* create();
    bool init() override;

    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void loadData(const std::string& data, const std::string& mimeType, const std::string& encoding,
                  const std::string& baseURL);
    void reload();
    // A navigation started by the page itself (a followed link).
    void followLink(const std::string& url);

    void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(LoadCallback callback) { didFinish_ = std::move(callback); }
    void setOnDidFailLoading(LoadCallback callback) { didFail_ = std::move(callback); }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    // The page shown: its address ("about:blank" for HTML without a base address) and its HTML
    // (empty for a page loaded by address).
    const std::string& getUrl() const { return url_; }
    const std::string& getHtml() const { return html_; }
    // The address a tap would follow, or empty.
    std::string getFirstLink() const;

    void setContentSize(const Size& size) override;

  protected:
    void onTouchEnded(Touch* touch) override;

  private:
    void start(const std::string& url, const std::string& html, bool isDocument);
    void updatePanel();

    ShouldStartLoading shouldStart_;
    LoadCallback didFinish_;
    LoadCallback didFail_;
    bool scalesPageToFit_ = false;
    std::string url_;
    std::string html_;
    bool isDocument_ = false;      // loaded from a string rather than an address
    LayerColor* panel_ = nullptr;  // child
    Node* caption_ = nullptr;      // child label with the address
};

}  // namespace engine
