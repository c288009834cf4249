#pragma once

#include <functional>

#include "core/services/finder.h"
#include "engine/animation/animator.h"
#include "engine/routines/routine.h"
#include "ui/dialogs/dialog_renderer_view_model.h"

namespace kvr::ui {

/// A dialog that one only passes through: going back from another dialog passes over it.
class IInterstitial {
public:
    virtual ~IInterstitial() = default;
};

/// The base of every menu and dialog. It stays in the scene for life; showing and hiding switch the object of its
/// animator, which has a flag "Visible" and a state "Hidden". Dialogs find each other through the service locator:
///
///     DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<GameSelectMenu>();
///
/// A transition hides one dialog and then shows the next, with all input blocked. It needs a `ClickShield`, and an
/// event system with an input context manager.
class DialogRenderer : public engine::Component {
public:
    static void Describe(engine::Type<DialogRenderer>& type);

    /// The one shown last, even once it has hidden; but a dialog that stands over another hands it back to that one
    /// when it hides while that one still shows. A dialog stands over another when it was pushed over it, shown on the
    /// stack or awaited as a question while that one was the top and showed, or reached by a transition (`Goto`,
    /// `GoBack`, a continuation) from a dialog that stood over it; its own transition's hide hands nothing back, the
    /// next one's show takes the top, or, when that one does not show, the dialog they stood over.
    static engine::Ref<DialogRenderer> Top();

    template <class T>
    static bool IsOpen() {
        return core::Finder::FindOrThrow<T>()->Visible();
    }

    /// From the frame after its show began until its hide has ended.
    bool Visible() const { return model && model->IsShowing(); }
    const std::shared_ptr<DialogRendererViewModel>& GetViewModel();
    engine::Routine WaitUntilHidden();

    /// A hide that comes before the show has ended stops it.
    virtual engine::Routine Show();
    /// Through the scene's `DialogRendererStack`, if it has one.
    virtual engine::Routine ShowOnStack();
    /// Starts hiding, and returns at once. A show that comes before the hide has ended stops it.
    virtual void Hide();
    /// A transition steps this by hand, so an override must step inner sequences itself and not yield them.
    virtual engine::Routine HideAndWait();
    /// Sets the animator's flag and nothing else.
    virtual void ToggleVisibility(bool visible);

    /// Goes on to another dialog, whose `GoBack` leads here or, with `skipOnReturn`, to where this one's would.
    void Goto(const engine::Ref<DialogRenderer>& dialog, bool skipOnReturn = false);
    template <class T>
    engine::Ref<T> Goto(bool skipOnReturn = false) {
        const engine::Ref<T> dialog = core::Finder::FindOrThrow<T>();
        Goto(dialog, skipOnReturn);
        return dialog;
    }

    /// Shows another dialog over this one.
    template <class T>
    engine::Ref<T> Push() {
        const engine::Ref<T> dialog = core::Finder::FindOrThrow<T>();
        push(*dialog);
        return dialog;
    }

    /// Says where this dialog goes when it is done, and what runs once that transition has ended.
    template <class T>
    engine::Ref<T> ThenContinueTo(const engine::Ref<T>& dialog, std::function<void()> action = {}) {
        continueTo = dialog;
        postContinue = std::move(action);
        return dialog;
    }
    template <class T>
    engine::Ref<T> ThenContinueTo(std::function<void()> action = {}) {
        return ThenContinueTo(core::Finder::FindOrThrow<T>(), std::move(action));
    }
    engine::Ref<DialogRenderer> ContinueTo() const { return continueTo; }

    /// Returns to the dialog that led here. Without one it goes to the default menu or, when modal, hides.
    virtual void GoBack();
    /// For back keys and back buttons.
    void ReactToBackKey();

    void OnDestroy() override;

    engine::Ref<engine::Animator> animator;
    /// Passed over like an `IInterstitial`.
    bool isInterstitial = false;
    bool canBack = true;

protected:
    DialogRenderer() = default;

    void ContinueOrHide(bool setReturnTo);
    template <class T>
    void ContinueOrGoto() {
        continueTo ? ContinueOrHide(true) : startTransition(core::Finder::FindOrThrow<T>(), true);
    }

    /// Once, when the view model is made: adds to its composition.
    virtual void addDataToModel() {}
    /// The end of `Show`.
    virtual engine::Routine show();
    /// For a `Show` override that ends without the base show: the link to the dialog beneath that a push, a show on
    /// the stack or a transition kept for this show ends with it, so that a later plain show stands over nothing. When
    /// this dialog goes on to no other and the top is left on one that no longer shows, the dialog beneath gets it back
    /// in the next frame.
    void showNotMade();
    /// Before a show that is not a push, a show on the stack or a transition: the show to come stands over the top,
    /// as a pushed one does, when that one shows.
    void standOverTop();
    virtual void reactToBackKey();

    engine::Ref<DialogRenderer> returnTo;
    /// Where `GoBack` would lead: the return chain past the dialogs that one only passes through.
    engine::Ref<DialogRenderer> wayBack() const;
    /// Every `Show` clears it, so a dialog that is to stay modal sets it afterwards.
    bool isModal = false;

private:
    void configureData();
    void push(DialogRenderer& dialog);
    void startTransition(const engine::Ref<DialogRenderer>& dialog, bool setReturnTo,
                         std::function<void()> afterwards = {});
    engine::Routine gotoInternal(engine::Ref<DialogRenderer> dialog, bool setReturnTo);
    void lowerShield();
    void handTopBack();
    engine::Routine handTopBackUnlessGoneOn(unsigned showsBegun);
    bool hasReturnTarget() const { return returnTo && returnTo != this; }
    void passOverInterstitials();
    bool isContentActive() const { return animator && animator->sceneObject().ActiveInHierarchy(); }

    engine::Ref<DialogRenderer> continueTo;
    /// The dialog that this one stands over (see `Top`). It outlasts hides, so that a dialog gone back to from the
    /// one it led to still stands over it; it ends at a show that is not a push, a transition or a show that stands
    /// over the top that shows, and at a transition from a dialog that stood over nothing.
    engine::Ref<DialogRenderer> pushedOver;
    /// Set by a push, a transition and `standOverTop` for the show they start, which then keeps `pushedOver`.
    bool showKeepsLink = false;
    std::function<void()> postContinue;
    std::shared_ptr<DialogRendererViewModel> model;
    bool blockingClicks = false;
    /// Counts the shows and hides begun: each goes on only while it is the latest.
    unsigned visibilityTurn = 0;
};

/// The menu that going back falls back on; at most one to a scene.
class DefaultDialogRenderer : public DialogRenderer {
protected:
    DefaultDialogRenderer() = default;
};

}  // namespace kvr::ui
