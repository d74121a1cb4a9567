#include "ui/CoinsFlying.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace rollover {

namespace {
constexpr double kLandingSlack = 1e-4;  // seconds
}  // namespace

CoinFlightPlan CoinFlightPlan::For(int addedCoins, double seconds, bool reducedMotion) {
    if (addedCoins <= 0 || seconds <= 0) return {};
    CoinFlightPlan plan;
    // About one coin per ten won, between four and ten; with reduced motion at most three.
    plan.coins =
        reducedMotion ? std::min(addedCoins, 3) : std::clamp(addedCoins / 10, std::min(addedCoins, 4), 10);
    plan.flight = std::min(seconds, reducedMotion ? 0.6 : 0.45);
    // The last coin lands as the count ends; a coin alone waits for it.
    if (plan.coins > 1) {
        plan.stagger = (seconds - plan.flight) / (plan.coins - 1);
    } else {
        plan.delay = seconds - plan.flight;
    }
    plan.arc = reducedMotion ? 0.0f : 70.0f;
    plan.swell = reducedMotion ? 0.0f : 0.25f;
    plan.coinSize = 80;
    return plan;
}

CoinPose CoinPoseAt(const CoinFlightPlan& plan, int index, double elapsed, Vector2 from, Vector2 to) {
    const double local = elapsed - plan.StartOf(index);
    const float t = plan.flight > 0 ? static_cast<float>(std::clamp(local / plan.flight, 0.0, 1.0)) : 1.0f;
    // Eased out, so a coin sets off briskly and settles into the counter.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float bow = 4.0f * t * (1.0f - t);  // 0 at both ends, 1 in the middle
    return {from + (to - from) * eased + Vector2(0, plan.arc * bow), 1.0f + plan.swell * bow};
}

bool CentreInLayer(const Object& layer, const Object& target, Vector2& out) {
    const UiLayout layout = UiSystem::Of(layer.engine()).Layout();
    const UiElement* from = layout.Find(&layer);
    const UiElement* to = layout.Find(&target);
    if (!from || !to || layout.scale <= 0) return false;
    out = (to->rect.centre() - from->rect.centre()) / layout.scale;
    return true;
}

Object* FlyCoins(Object& layer, const CoinFlightPlan& plan, Vector2 from, Vector2 to,
                 std::function<void()> onLand) {
    if (plan.coins <= 0) return nullptr;
    Object* flight = Object::Create("CoinsFlying");
    flight->transform().SetParent(&layer.transform(), false);
    std::vector<Ref<Object>> coins;
    for (int i = 0; i < plan.coins; ++i) {
        Object* coin = Object::Create("Coin" + std::to_string(i + 1));
        coin->transform().SetParent(&flight->transform(), false);
        auto* rect = coin->AddComponent<RectTransform>();
        rect->sizeDelta = {plan.coinSize, plan.coinSize};
        rect->anchoredPosition = from;
        auto* image = coin->AddComponent<Image>();
        image->sprite = "Coin";
        image->preserveAspect = true;
        image->raycastTarget = false;
        coins.emplace_back(coin);
    }
    auto landed = std::make_shared<int>(0);
    Ref<Object> self = flight;
    flight->engine()
        .tweens()
        .Value(*flight, 0.0f, static_cast<float>(plan.duration()), plan.duration(),
               [plan, from, to, coins, landed, onLand = std::move(onLand)](float elapsed) {
                   for (int i = 0; i < plan.coins; ++i) {
                       Object* coin = coins[static_cast<size_t>(i)].get();
                       if (!coin) continue;
                       const CoinPose pose = CoinPoseAt(plan, i, elapsed, from, to);
                       if (auto* rect = coin->GetComponent<RectTransform>())
                           rect->anchoredPosition = pose.position;
                       coin->transform().SetLocalScale({pose.scale, pose.scale, 1});
                       // A coin shows while it flies: waiting ones are hidden, landed ones go.
                       // The tween's value is a float: landings allow for its rounding, so the
                       // last coin lands on the last update.
                       const double local = elapsed - plan.StartOf(i) + kLandingSlack;
                       const bool flying = local >= 0 && local < plan.flight;
                       if (coin->activeSelf() != flying) coin->SetActive(flying);
                       if (local >= plan.flight && *landed <= i) {
                           *landed = i + 1;
                           if (onLand) onLand();
                       }
                   }
               })
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (Object* done = self.get()) Object::Destroy(done);
        });
    // Nothing shows before the first update.
    for (const Ref<Object>& coin : coins) coin->SetActive(false);
    return flight;
}

}  // namespace rollover
