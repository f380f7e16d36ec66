#pragma once
// The start-up sequence, a frame at a time: the loading picture fades in, the level set and
// its previews are read (made, on a first start, under a notice that says so), the loading
// picture cross-fades into the opening one and the music starts. Then it gives way to
// whatever the start asked for (the menu, a level, the editor).
#include <functional>

#include "app/core/screen.h"
#include "app/files/set_place.h"

struct TServices;
class TLevelSelector;

// How the start-up goes. The desktop's is the whole sequence. A browser page opens under a
// loading bar of its own, so there the loading picture shows at once, without its fade in,
// and the previews are not all made before the menu: the selector makes a level's when it
// first shows the level, as it does for one whose pictures are missing.
struct TStartUp {
    bool fadeInLoadingPicture = true;
    bool makeAllPreviews = true;
    static TStartUp Page() { return {false, false}; }
};

class TLoadingScreen : public TScreen {
  public:
    // `set` is the set it reads (set 1 unless the command line chose another).
    TLoadingScreen(TServices& services, TLevelSelector& selector, const TSetPlace& set,
                   std::function<TScreenChange()> whenLoaded, TStartUp startUp = {})
        : services(services),
          selector(selector),
          set(set),
          whenLoaded(std::move(whenLoaded)),
          startUp(startUp),
          step(startUp.fadeInLoadingPicture ? TStep::FadingIn : TStep::Reading) {}
    TScreenId Id() const override { return TScreenId::Loading; }
    void Enter() override;
    TScreenChange Update() override;
    TRedraw Redraw(int64_t now) override;
    void Draw(TRedraw how) override;

  private:
    enum class TStep { FadingIn, Reading, MakingPreviews, CrossFading, Done };
    // The previews are read, or made when a start has not made them yet.
    void ReadLevels();
    void StartCrossFade();
    void Finish();

    TServices& services;
    TLevelSelector& selector;
    TSetPlace set;
    std::function<TScreenChange()> whenLoaded;
    TStartUp startUp;
    TStep step;
};
