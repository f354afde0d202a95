// The page plays the host activity for the game: it answers the three host methods with
// cards that stand for ads, and after a rewarded video it calls the game's exported
// closeVideo entry point, on the page's (the game's) one thread.
// Add ?ads=off to the address to skip interstitials and grant videos at once.
(function () {
  "use strict";
  var adsOn = !/[?&]ads=off\b/.test(location.search);
  var card = null; // one card at a time
  // The page's own covers: the "turn your phone upright" card, shown by its style sheet, and
  // the loading page (again the progress mark while a screen waits for its pictures).
  var covers = null;

  function coverShown() {
    covers = covers || ["turn", "loading"].map(function (id) { return document.getElementById(id); });
    return covers.some(function (el) { return !!el && getComputedStyle(el).display !== "none"; });
  }

  // While a card is up the game behind it gets no key at all: Esc, Enter and Space act on the
  // card alone (closing an ad break as a tap does; a video and the turn card stay), and the
  // keys that would scroll the page or walk its focus do nothing. Registered before the
  // game's own listener on the window, so it runs first and ends the key there.
  var CARD_KEYS = ["Escape", "Enter", " ", "Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"];
  window.addEventListener("keydown", function (e) {
    if (!card && !coverShown()) return;
    e.stopImmediatePropagation();
    if (CARD_KEYS.indexOf(e.key) >= 0) e.preventDefault();
    var closes = e.key === "Escape" || e.key === "Enter" || e.key === " ";
    if (card && card.tapToClose && closes && !e.repeat) card.close();
  }, true);

  function showCard(title, hint, tapToClose) {
    if (card) return null;
    var el = document.createElement("div");
    el.className = "ad-card";
    el.innerHTML = '<div class="box"><div class="title"></div><div class="hint"></div></div>';
    var c = {
      el: el,
      tapToClose: tapToClose,
      set: function (t, h) {
        el.querySelector(".title").textContent = t;
        el.querySelector(".hint").textContent = h;
      },
      close: function () {
        if (card !== c) return;
        card = null;
        el.remove();
        if (c.onClosed) c.onClosed();
      }
    };
    c.set(title, hint);
    // A reader is told what covers the game: a dialog named by its title, said as it opens.
    el.setAttribute("role", "dialog");
    el.setAttribute("aria-modal", "true");
    el.setAttribute("aria-label", title);
    announce(tapToClose ? title + ". " + hint + "." : title + ".");
    // Touches on the card never reach the game's canvas. Only a press that began on the card
    // closes it: the click that opened it (a button acts when pressed) ends on the card too.
    var pressed = false;
    ["touchstart", "touchmove", "touchend", "mousedown", "mouseup"].forEach(function (name) {
      el.addEventListener(name, function (e) {
        e.preventDefault();
        e.stopPropagation();
        if (name === "touchstart" || name === "mousedown") pressed = true;
        if (tapToClose && pressed && (name === "touchend" || name === "mouseup")) c.close();
      }, {passive: false});
    });
    document.body.appendChild(el);
    card = c;
    return c;
  }

  function grantVideo() {
    if (Module._Java_com_vantor_tilewend_AppActivity_closeVideo)
      Module._Java_com_vantor_tilewend_AppActivity_closeVideo(0, 0);
  }

  // A short note at the bottom of the page for a few seconds; the last one wins.
  var noticeTimer = 0;
  function notice(text) {
    var el = document.getElementById("notice");
    if (!el) {
      el = document.createElement("div");
      el.id = "notice";
      el.setAttribute("role", "status");
      document.body.appendChild(el);
    }
    el.textContent = text;
    el.classList.add("shown");
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { el.classList.remove("shown"); }, 3500);
  }

  // The game's sentences for screen readers (its announcer) go into the page's polite live
  // region. Those of one moment (a screen and the level it begins) go in together, each a new
  // line replacing the last moment's, so the reader hears them all, a repeated one too.
  var spoken = [], speakSoon = 0;
  function announce(text) {
    spoken.push(String(text));
    if (!speakSoon) speakSoon = setTimeout(speak, 0);
  }
  function speak() {
    speakSoon = 0;
    var region = document.getElementById("speech");
    var lines = spoken;
    spoken = [];
    if (!region) return;
    region.textContent = "";
    lines.forEach(function (t) {
      var line = document.createElement("p");
      line.textContent = t;
      region.appendChild(line);
    });
  }

  // The link a share code opens: this page's address with ?p=CODE and nothing else.
  function puzzleLink(code) {
    return location.origin + location.pathname + "?p=" + encodeURIComponent(code);
  }

  function copyLink(link) {
    var done = function () { notice("Link copied: " + link); };
    var failed = function () { notice("Share this link: " + link); };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(link).then(done, failed);
    else
      failed();
  }

  window.TilewendHost = {
    // The pause dialog's share button: the system's share sheet where the browser has one,
    // else the link to the clipboard; either way a visible note says what happened.
    sharePuzzle: function (code) {
      var link = puzzleLink(code);
      window.TilewendHost.lastShared = link;
      if (navigator.share) {
        navigator.share({title: "Tilewend puzzle", text: "Can you solve this board?", url: link})
          .then(function () { notice("Shared"); }, function (e) {
            // Closing the sheet is the player's choice; any other refusal falls back.
            if (!e || e.name !== "AbortError") copyLink(link);
          });
        return;
      }
      copyLink(link);
    },
    // A ?p= code the game refused, with its fault.
    puzzleRefused: function (why) { notice("This puzzle link does not open: " + why); },
    notice: notice,
    announce: announce,
    lastShared: "",
    showInterAd: function () {
      if (!adsOn) return;
      var c = showCard("Ad break", "Tap to close", true);
      if (c) setTimeout(c.close, 3000);
    },
    hasVideoAd: function () { return true; },
    playVideoAd: function () {
      if (!adsOn) { setTimeout(grantVideo, 0); return; }
      var c = showCard("Rewarded video", "3", false);
      if (!c) return; // nothing shown, so nothing granted
      c.onClosed = grantVideo;
      var left = 3;
      var tick = setInterval(function () {
        left -= 1;
        if (left > 0) { c.set("Rewarded video", String(left)); return; }
        clearInterval(tick);
        c.close();
      }, 1000);
    },
    // Short pulses for the game's moments. Browsers without the API, a page in a frame that
    // may not vibrate, or one the player has not touched yet answer false or throw: none of
    // that may reach the game.
    canVibrate: function () { return typeof navigator.vibrate === "function"; },
    vibrate: function (ms) {
      if (typeof navigator.vibrate !== "function") return false;
      try { return !!navigator.vibrate(ms); } catch (e) { return false; }
    },
    cardShown: function () { return card ? card.el.querySelector(".title").textContent : ""; },
    // Any card over the game, the page's covers too: the game then takes no input.
    blocking: function () { return !!card || coverShown(); }
  };
})();
