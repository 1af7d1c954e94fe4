/*
 * Drives the audio sources on an object and its descendants from a Varpod: playing, stopping,
 * pitch, looping and volume. Gather collects the sources with their initial volumes, and the
 * derived classes act on that list, so it has to run before them. Volume is either set at once or
 * moved toward a target in Update.
 */
#include "varpod/VPAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

namespace {
void CollectSources(const engine::Object& o, std::vector<engine::AudioSource*>& out) {
    for (engine::AudioSource* s : o.GetComponents<engine::AudioSource>()) out.push_back(s);
    for (const engine::Object* child : o.children()) CollectSources(*child, out);
}
}  // namespace

void VPAudioBound::Gather() {
    std::vector<engine::AudioSource*> found;
    CollectSources(*GetObject(), found);
    std::vector<Source> gathered;
    gathered.reserve(found.size());
    for (engine::AudioSource* a : found) {
        const engine::Ref<engine::AudioSource> ref(a);
        // A source already known keeps its recorded initial volume, since its current one may be
        // scaled. With initial 0.8 and a Varpod at 0.5 it plays at 0.4; recording 0.4 as the
        // initial volume would make the next result 0.2.
        auto known = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.source == ref; });
        gathered.push_back({ref, known != sources_.end() ? known->initialVolume : a->volume});
    }
    sources_ = std::move(gathered);
}

void VPAudioBound::SetVolumes(float volume, bool disregardInitial) {
    ForEachSource([=](engine::AudioSource& a, float initial) { a.volume = disregardInitial ? volume : volume * initial; });
}

void VPAudioPlay::Gather() {
    VPAudioBound::Gather();
    order_.resize(sources_.size());
    for (size_t k = 0; k < order_.size(); ++k) order_[k] = k;
    if (lastPlayed_ >= order_.size()) lastPlayed_ = 0;
    if (Strategy == SHUFFLE) Shuffle();
}

// Swaps each position with one drawn from itself onward, so order_ stays a permutation and no
// source is lost or doubled.
void VPAudioPlay::Shuffle() {
    const int n = static_cast<int>(order_.size());
    for (int k = 0; k < n; ++k) std::swap(order_[static_cast<size_t>(k)], order_[static_cast<size_t>(engine::Random::IntBelow(k, n))]);
}

void VPAudioPlay::Changed(Varpod&) {
    const size_t n = sources_.size();
    // Also keeps the modulo below from dividing by zero.
    if (n == 0) return;
    auto play = [this](size_t k) {
        if (engine::AudioSource* a = sources_[k].source.Get()) a->Play();
    };
    switch (Strategy) {
    case RANDOM:
        lastPlayed_ = static_cast<size_t>(engine::Random::IntBelow(0, static_cast<int>(n)));
        play(lastPlayed_);
        break;
    case ALLATONCE:
        for (size_t k = 0; k < n; ++k) play(k);
        break;
    case SEQUENCE:
    case SHUFFLE:
        // Here lastPlayed_ is the position to play next: three sources run 0, 1, 2 and wrap to 0,
        // where SHUFFLE draws a new order.
        play(order_[lastPlayed_]);
        lastPlayed_ = (lastPlayed_ + 1) % n;
        if (lastPlayed_ == 0 && Strategy == SHUFFLE) Shuffle();
        break;
    }
}

void VPAudioStop::Changed(Varpod&) {
    ForEachSource([](engine::AudioSource& a, float) { a.Stop(); });
}

void VPAudioPitch::Apply() {
    if (!varpod) return;
    const float pitch = varpod->fValue();
    ForEachSource([pitch](engine::AudioSource& a, float) { a.pitch = pitch; });
}

void VPAudioSetLoop::Apply() {
    if (!varpod) return;
    const bool loop = varpod->bValue();
    ForEachSource([loop](engine::AudioSource& a, float) { a.loop = loop; });
}

void VPAudioVolume::Apply() {
    if (!varpod) return;
    SetVolumes(varpod->fValue(), DisregardInitialVolume);
}

void VPAudioVolumeOverTime::Start() {
    if (!varpod) return;
    // Starting at the target means no fade at start; later changes move only desired_.
    desired_ = current_ = varpod->fValue();
    SetVolumes(current_, DisregardInitialVolume);
}

void VPAudioVolumeOverTime::Changed(Varpod& changed) { desired_ = changed.fValue(); }

void VPAudioVolumeOverTime::Update() {
    const float before = current_;
    const float dt = engine::Time::DeltaTime();
    // From 0.2 toward 1.0 at rate 0.5, a frame of 0.1 s gives 0.25. min and max stop at the
    // target, and a rate of zero or less jumps there.
    if (current_ < desired_) current_ = FadeUpRate <= 0.0f ? desired_ : std::min(desired_, current_ + FadeUpRate * dt);
    else if (current_ > desired_) current_ = FadeDownRate <= 0.0f ? desired_ : std::max(desired_, current_ - FadeDownRate * dt);
    if (current_ != before) SetVolumes(current_, DisregardInitialVolume);
}

