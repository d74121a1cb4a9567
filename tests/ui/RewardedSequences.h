#pragma once
// The answers a rewarded video may get from the ad script, each with what the player may do while it
// is out, and whether the offer must pay. Every panel with a video offer runs the whole table.

#include <vector>

#include "platform/services/AdService.h"

namespace rollover::testing {

struct RewardedSequence {
    const char* name;
    std::vector<ScriptedAnswer> script;
    // Frames after the tap on the offer at which the panel closes (and opens again for a new round or
    // visit when `reopen`), and at which the offer is tapped again; -1 for neither.
    int closeAt;
    bool reopen;
    int tapAgainAt;
    bool paid;
};

inline const std::vector<RewardedSequence>& RewardedSequences() {
    using Kind = ScriptedAnswer::Kind;
    static const std::vector<RewardedSequence> kSequences = {
        {"finished", {{Kind::Finished}}, -1, false, -1, true},
        {"twice", {{Kind::Twice}}, -1, false, -1, true},
        {"late, panel still open", {{Kind::Late, 3}}, -1, false, -1, true},
        {"skipped", {{Kind::Skipped}}, -1, false, -1, false},
        {"failed to load", {{Kind::FailedToLoad}}, -1, false, -1, false},
        {"failed to play", {{Kind::FailedToPlay}}, -1, false, -1, false},
        {"never", {{Kind::Never}}, -1, false, -1, false},
        {"late, after the panel closed", {{Kind::Late, 3}}, 60, false, -1, false},
        {"late, after the panel opened again", {{Kind::Late, 3}}, 60, true, -1, false},
        {"skipped, then finished", {{Kind::Skipped}, {Kind::Finished}}, -1, false, 30, true},
        {"never, then finished", {{Kind::Never}, {Kind::Finished}}, -1, false, 30, true},
    };
    return kSequences;
}

}  // namespace rollover::testing
