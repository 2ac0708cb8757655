// The ad package's objects as the app sees them: banner views, interstitials and the one
// rewarded video shared across the app. Each is loaded with a fresh AdRequest and reports
// through events that the ad network delivers on its listener thread, never on the main
// thread: handlers must do small, thread-safe work (log a line, hide a banner, raise an atomic
// flag). Loads, shows and attaching handlers happen on the main thread; a banner's show() and
// hide() are safe from any thread (what is drawn follows in the next frame).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AdNetwork;

// Density-independent units (reference pixels at the UI's reference size).
struct AdSize {
    int width = 320;
    int height = 50;
};
inline constexpr AdSize kStandardBanner{320, 50};

enum class AdPosition { Top, Bottom };
enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdState { None, Loading, Loaded, Failed, Showing, Closed };
// "none", "loading", "loaded", "failed", "showing", "closed".
const char* adStateName(AdState state);

// What one load asks for. Made by a fresh Builder for every load; it carries nothing beyond
// the request itself: no keywords, test devices, targeting or extras.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest build() const { return AdRequest(); }
    };

private:
    AdRequest() = default;
};

struct AdArgs {};
struct AdFailedToLoadArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0.0;
};

class AdObject;

// The handlers of one event, run in the order they were attached, on the delivering thread.
// An exception from a handler is reported to the network's log and the next handler runs.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(AdObject& sender, const Args& args)>;

    void attach(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    std::size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void deliver(AdObject& sender, const Args& args) const;

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(AdNetwork& network, AdFormat format, std::string unitId);
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    AdState state() const { return state_.load(); }
    bool isLoaded() const { return state() == AdState::Loaded; }
    AdNetwork& network() const { return network_; }

    AdEvent<AdArgs> onAdLoaded;
    AdEvent<AdFailedToLoadArgs> onAdFailedToLoad;
    AdEvent<AdArgs> onAdOpening;
    AdEvent<AdArgs> onAdClosed;
    AdEvent<AdArgs> onAdLeavingApplication;

    // For ad networks, on their listener thread: the state changes first, then the handlers run.
    virtual void deliverLoaded();
    void deliverFailedToLoad(const std::string& message);
    void deliverOpening() { onAdOpening.deliver(*this, {}); }
    void deliverClosed() { onAdClosed.deliver(*this, {}); }
    void deliverLeavingApplication() { onAdLeavingApplication.deliver(*this, {}); }

    // Network bookkeeping: each load gets a serial, so the result of a load that a newer one
    // replaced is dropped.
    std::uint64_t loadSerial() const { return loadSerial_.load(); }
    void setState(AdState s) { state_.store(s); }

protected:
    friend class AdNetwork;
    void loadWith(std::string unitId);
    AdNetwork& network_;
    const AdFormat format_;
    std::string unitId_;

private:
    std::atomic<AdState> state_{AdState::None};
    std::atomic<std::uint64_t> loadSerial_{0};
};

// A banner anchored at the top or bottom edge. It becomes visible by itself when it
// finishes loading; hide() and show() flip what is drawn from the next frame on.
class BannerView : public AdObject {
public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : AdObject(network, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {
    }

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    void loadAd(const AdRequest& request);
    void show() { visible_.store(true); }
    void hide() { visible_.store(false); }
    // Shown and loaded: what the user sees.
    bool visible() const { return visible_.load() && isLoaded(); }
    bool wantsVisible() const { return visible_.load(); }

    void deliverLoaded() override;

private:
    const AdSize size_;
    const AdPosition position_;
    std::atomic<bool> visible_{false};
};

// A full-screen ad: requested, loaded, shown once, closed.
class InterstitialAd : public AdObject {
public:
    InterstitialAd(AdNetwork& network, std::string unitId)
        : AdObject(network, AdFormat::Interstitial, std::move(unitId)) {}
    void loadAd(const AdRequest& request);
    // False (and nothing shown) unless it has loaded and no other full-screen ad is showing.
    bool show();
};

// The rewarded video the network shares across the app; each load names its ad unit.
class RewardedVideo : public AdObject {
public:
    explicit RewardedVideo(AdNetwork& network)
        : AdObject(network, AdFormat::RewardedVideo, std::string()) {}

    AdEvent<AdArgs> onAdStarted;
    AdEvent<Reward> onAdRewarded;

    void loadAd(const AdRequest& request, std::string unitId);
    bool show();

    void deliverStarted() { onAdStarted.deliver(*this, {}); }
    void deliverRewarded(const Reward& reward) { onAdRewarded.deliver(*this, reward); }
};

// Reports a handler's exception; defined with the network, which owns the log.
void reportAdHandlerError(AdObject& sender, const char* what);

template <class Args>
void AdEvent<Args>::deliver(AdObject& sender, const Args& args) const {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        handlers = handlers_;
    }
    for (const Handler& h : handlers) {
        try {
            h(sender, args);
        } catch (const std::exception& e) {
            reportAdHandlerError(sender, e.what());
        } catch (...) {
            reportAdHandlerError(sender, "unknown error");
        }
    }
}

}  // namespace engine
