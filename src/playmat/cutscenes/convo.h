#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "boardview/views/zindle_view.h"
#include "data/composition/data_composition.h"
#include "engine/canvas/graphics/rich_label.h"
#include "input/contexts/create_input_context.h"
#include "playmat/cutscenes/cutscene.h"
#include "ui/dialogs/dialog_renderer_view_model.h"

namespace kvr::playmat {

/// What a conversation does after its last line.
enum class ConvoBehaviour {
    /// Waits for a click, then hides the bubble and the portrait.
    ContinueAndHide = 0,
    /// Does not wait, and leaves the bubble shown.
    ContinueWithoutHiding = 1,
    /// Waits for a click, and leaves the bubble shown.
    BlockUntilContinueWithoutHiding = 2,
};
BOOST_DESCRIBE_ENUM(ConvoBehaviour, ContinueAndHide, ContinueWithoutHiding, BlockUntilContinueWithoutHiding)

/// The seven places of the bubble on the screen; the bubble's "Location" is -1 for none.
enum class ConvoLocation { LowerLeft = 0, LowerRight, UpperLeft, UpperRight, UpperCenter, LowerCenter, Center };
BOOST_DESCRIBE_ENUM(ConvoLocation, LowerLeft, LowerRight, UpperLeft, UpperRight, UpperCenter, LowerCenter, Center)

/// A speaking portrait, spawned from its pool for as long as it speaks.
class ConvoCharacter : public engine::Component {
public:
    static void Describe(engine::Type<ConvoCharacter>& type);

    const std::string& GetKey() const { return characterName; }
    void Init();
    const engine::Ref<boardview::ZindleView>& View() const { return vv; }

    std::string characterName;

private:
    engine::Ref<boardview::ZindleView> vv;
};

struct ConvoLine {
    static void Describe(engine::Type<ConvoLine>& type);

    /// A localization key.
    std::string line;
};

struct ConvoSpeech {
    static void Describe(engine::Type<ConvoSpeech>& type);

    std::string ToString() const;

    /// Raised on the cut-scenes' signal view once the speech has been read; none when empty.
    std::string EndSignal;
    engine::Ref<ConvoCharacter> character;
    ConvoLocation location = ConvoLocation::LowerLeft;
    std::vector<ConvoLine> lines;
};

/// Speeches that portraits say in turn, line by line.
struct Convo {
    static void Describe(engine::Type<Convo>& type);

    /// A speech index past the last speech is passed over.
    void SetLine(const std::string& key, std::size_t speechIndex, std::size_t lineIndex);
    std::string ToString() const;

    std::vector<ConvoSpeech> speeches;
    ConvoBehaviour behaviour = ConvoBehaviour::ContinueAndHide;
};

/// The speech bubble: shows a conversation line by line as if typed, waits for the reader's click where asked, swaps
/// the speaking portrait, and raises each speech's end signal once it has been read.
class ConvoRenderer : public boardview::ZindleView {
public:
    static void Describe(engine::Type<ConvoRenderer>& type);

    void OnStart() override;

    /// One step: stops any running conversation, sends its pending end signal, and starts this one.
    engine::Routine Show(Convo convo);
    /// Does nothing while blocking.
    engine::Routine HideConvo();
    /// The reader must click once more: after the running conversation's last line, or else now.
    void RequireInput();
    /// Counts only once the line is fully shown.
    void OnClick();

    /// A conversation, or a wait for a click, is running.
    bool Showing() const { return convoRoutine && !convoRoutine->IsDone(); }
    bool ConvoVisible() const { return anim && anim->GetBool("Visible"); }
    void SetBlocking(bool value) { blocking = value; }
    bool Blocking() const { return blocking; }
    void SetInputContextEnabled(bool value);
    engine::Routine SetHidden(bool value);
    engine::Routine DisableObject(engine::Ref<engine::Animator> animator, std::string stateName);
    const std::shared_ptr<ui::DialogRendererViewModel>& ViewModel();
    const engine::Ref<ConvoCharacter>& Speaker() const { return speaker; }
    /// The characters shown of the current line.
    int ShownCharacters() const { return label ? label->maxVisibleCharacters : 0; }

    engine::Ref<engine::RichLabel> label;
    engine::Ref<engine::Transform> speakerContainer;
    engine::Ref<engine::Animator> indicator;
    engine::Ref<engine::Animator> anim;
    engine::Ref<input::CreateInputContext> inputContextCreator;
    float lettersPerSecond = 40;

private:
    engine::Routine conversation(Convo convo);
    engine::Routine showLine(std::string key, bool anythingFollows);
    engine::Routine waitForClick();
    /// The key's variant for the input in use and the platform, where one exists.
    static std::string lineKey(std::string key);
    void sendPendingSignal();
    void hidePortrait();
    int location() const;
    void setLocation(int value);

    engine::Ref<CutSceneManager> csm;
    engine::RoutineHandle convoRoutine;
    engine::Ref<ConvoCharacter> speakerTemplate;
    engine::Ref<ConvoCharacter> speaker;
    ConvoBehaviour behaviour = ConvoBehaviour::ContinueAndHide;
    bool promptComplete = false;
    bool blocking = false;
    bool readyToContinue = false;
    std::string endSignal;
    data::DataCompositionPtr viewData;
    std::shared_ptr<ui::DialogRendererViewModel> viewModel;
};

/// Each frame, once the animator's current state of its first layer has that name or its object is inactive in the
/// hierarchy, deactivates that object and ends.
engine::Routine DeactivateOnceInState(engine::Ref<engine::Animator> animator, std::string stateName);

/// Shows a conversation; when it waits, until the conversation has run.
class CutScenePlayConvo : public CutSceneAction {
public:
    static void Describe(engine::Type<CutScenePlayConvo>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override;

    Convo convo;
    bool blocking = false;
};

class CutSceneHideConvo : public CutSceneAction {
public:
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Hiding conversation."; }
};

/// Waits for the reader's click.
class CutSceneConvoRequiresInput : public CutSceneAction {
public:
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Require User Input to Progress"; }
};

}  // namespace kvr::playmat
