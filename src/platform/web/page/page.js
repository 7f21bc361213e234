// What only a running page does for the platform: it hands the program the user's keys, clicks
// and context menus, and shows what the program asks for (the announcements, the menu, the
// error box, the clipboard). Every rule (which key does what, what is said) is the program's;
// this is the page's hands and voice. At build time the program runs on a document of its own
// (build_page.js), which has no user: nothing is wired there.
var korvanePage = (function () {
  const byId = (id) => document.getElementById(id);
  const keys = {F6: 0, Escape: 1, Tab: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6,
                Home: 7, End: 8};
  const other = 9;
  let ready = false;
  let announcer = 0;
  let menuItems = [];
  let menuPoint = null;  // where a mouse opened the menu
  let menuFrom = null;
  let pointerDown = false;
  let measuring = null;  // a canvas's context, to measure the box's text in

  const wired = typeof document.addEventListener === 'function';
  const menu = wired ? byId('menu') : null;
  const call = (name, ...args) => ready ? Module['_korvane_' + name](...args) : 0;
  const numberOf = (element) =>
      element && element.korvaneId !== undefined ? element.korvaneId : -1;

  if (wired) {
    // Keys: the program's first, unless the menu or the box has the keyboard.
    document.addEventListener('keydown', (event) => {
      if (byId('error-box').open || !byId('menu').hidden) return;
      const letter = event.key.length === 1 && /[a-z]/i.test(event.key) ?
          event.key.toUpperCase().charCodeAt(0) : 0;
      const key = keys[event.key] !== undefined ? keys[event.key] : other;
      if (key === other && letter === 0) return;
      if (!ready) return;
      if (call('key', numberOf(document.activeElement), key, letter, event.ctrlKey ? 1 : 0,
               event.shiftKey ? 1 : 0, event.altKey ? 1 : 0)) {
        event.preventDefault();
        event.stopPropagation();
      }
    }, true);

    // A button's click, by mouse, Enter or Space.
    document.addEventListener('click', (event) => {
      const button = event.target.closest && event.target.closest('#form button');
      if (button) call('activate', numberOf(button));
    });

    // An entry reached by the keyboard has its text selected; clicked, the caret goes where the
    // mouse put it.
    document.addEventListener('pointerdown', () => { pointerDown = true; }, true);
    document.addEventListener('pointerup', () => { pointerDown = false; }, true);
    document.addEventListener('focusin', (event) => {
      if (!pointerDown && event.target.matches && event.target.matches('#form input'))
        event.target.select();
    });

    // A label's tooltip, when the mouse comes to it.
    document.addEventListener('pointerover', (event) => {
      const label = event.target.closest && event.target.closest('#form .label');
      if (label && ready) call('pointed_at', numberOf(label));
    });
    // The keyboard's cell shows its cut number whole too, where the eye is: the browser shows a
    // tooltip only under the mouse.
    const tip = byId('tooltip');
    document.addEventListener('focusin', (event) => {
      const cell = event.target.closest && event.target.closest('#form .cell');
      tip.hidden = true;
      if (!cell || !ready) return;
      call('pointed_at', numberOf(cell));
      if (!cell.title) return;
      const box = cell.getBoundingClientRect();
      tip.textContent = cell.title;
      tip.style.left = (box.left + scrollX) + 'px';
      tip.style.top = (box.bottom + scrollY + 2) + 'px';
      tip.hidden = false;
    });
    document.addEventListener('focusout', () => { tip.hidden = true; });

    // The context menu, by the right button, the menu key or Shift+F10.
    document.addEventListener('contextmenu', (event) => {
      const target = event.target.closest && event.target.closest('#form .label');
      if (!target || !ready) return;
      menuPoint = event.button === 2 || event.clientX > 0 ? {x: event.clientX, y: event.clientY} :
                                                             null;
      menuItems = [];
      if (call('context_menu', numberOf(target))) event.preventDefault();
    });

    const closeMenu = (chosen) => {
      menu.hidden = true;
      menu.textContent = '';
      if (menuFrom) menuFrom.focus();
      menuFrom = null;
      call('menu_choose', chosen);
    };
    const menuEntries = () => Array.from(menu.querySelectorAll('[role=menuitem]'));
    menu.addEventListener('keydown', (event) => {
      const entries = menuEntries();
      const at = entries.indexOf(document.activeElement);
      const moves = {ArrowDown: at + 1, ArrowUp: at - 1 + entries.length, Home: 0,
                     End: entries.length - 1};
      if (moves[event.key] !== undefined) {
        entries[moves[event.key] % entries.length].focus();
      } else if (event.key === 'Enter' || event.key === ' ') {
        closeMenu(at);
      } else if (event.key === 'Escape' || event.key === 'Tab') {
        closeMenu(-1);
      } else {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    });
    menu.addEventListener('click', (event) => {
      const entry = event.target.closest('[role=menuitem]');
      if (entry) closeMenu(menuEntries().indexOf(entry));
    });
    document.addEventListener('pointerdown', (event) => {
      if (!menu.hidden && !menu.contains(event.target)) closeMenu(-1);
    });

    byId('error-ok').addEventListener('click', () => byId('error-box').close());
    // Tab goes round the box's own controls, as in a message box, never out to the browser.
    byId('error-box').addEventListener('keydown', (event) => {
      if (event.key !== 'Tab') return;
      const stops = [...byId('error-box').querySelectorAll('summary, button')]
          .filter((stop) => stop.offsetParent !== null);
      const at = stops.indexOf(document.activeElement);
      stops[(at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
      event.preventDefault();
    });
    // A click on the box's text or around it leaves the keyboard on OK, as a message box does.
    byId('error-box').addEventListener('mousedown', (event) => {
      if (!event.target.closest('button, summary, pre')) event.preventDefault();
    });

    // Served, the page installs as an application that works offline; opened from the disk, it
    // needs neither.
    if (location.protocol === 'https:' || location.protocol === 'http:') {
      const manifest = document.createElement('link');
      manifest.rel = 'manifest';
      manifest.href = 'korvane.webmanifest';
      document.head.appendChild(manifest);
      if (navigator.serviceWorker) navigator.serviceWorker.register('korvane-sw.js').catch(() => {});
    }
  }

  return {
    ready() {
      if (!wired) return;
      ready = true;
      performance.mark('korvane-ready');
      document.documentElement.setAttribute('data-ready', 'true');
    },
    // Two polite regions in turn, so that the same words said twice are said twice.
    announce(text) {
      const regions = [byId('announce-a'), byId('announce-b')];
      regions[1 - announcer].textContent = '';
      regions[announcer].textContent = text;
      announcer = 1 - announcer;
    },
    copy(text) {
      const fallback = () => {
        const area = document.createElement('textarea');
        area.value = text;
        area.className = 'offscreen';
        document.body.appendChild(area);
        const focused = document.activeElement;
        area.select();
        document.execCommand('copy');
        area.remove();
        if (focused) focused.focus();
      };
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(fallback);
      } else {
        fallback();
      }
    },
    menuItem(caption, shortcut) {
      const entry = document.createElement('div');
      entry.setAttribute('role', 'menuitem');
      entry.tabIndex = -1;
      const name = document.createElement('span');
      name.textContent = caption;
      entry.appendChild(name);
      if (shortcut) {
        const keysShown = document.createElement('span');
        keysShown.className = 'shortcut';
        keysShown.textContent = shortcut;
        keysShown.setAttribute('aria-hidden', 'true');
        entry.appendChild(keysShown);
        entry.setAttribute('aria-keyshortcuts', shortcut.replace('Ctrl+', 'Control+'));
      }
      menuItems.push(entry);
    },
    showMenu(element) {
      menu.textContent = '';
      menuItems.forEach((entry) => menu.appendChild(entry));
      const box = element.getBoundingClientRect();
      const at = menuPoint || {x: box.left, y: box.bottom};
      menu.style.left = (at.x + scrollX) + 'px';
      menu.style.top = (at.y + scrollY) + 'px';
      menu.hidden = false;
      menuFrom = element;
      menuItems[0].focus();
    },
    errorBox(title, text, whole) {
      const box = byId('error-box');
      byId('error-title').textContent = title;
      byId('error-text').textContent = text;
      byId('error-whole').textContent = whole;
      byId('error-details').hidden = whole === '';
      byId('error-details').open = false;
      if (box.open) return;
      const focused = document.activeElement;
      box.showModal();
      byId('error-ok').focus();
      box.addEventListener('close', () => {
        if (focused && focused.isConnected) focused.focus();
      }, {once: true});
    },
    messageWidth() {
      return Math.max(200, Math.floor(innerWidth / 2));
    },
    // A text of more UTF-16 units than four a pixel of the room is taken as too wide without
    // laying it out, which for tens of thousands of units would hold the page for seconds: only
    // a text of marks that take no room would fit there, and it is cut as any other.
    messageFits(text) {
      const width = this.messageWidth();
      const height = Math.floor(innerHeight / 3);
      if (text.length > 4 * width * Math.max(1, Math.floor(height / 15))) return false;
      const measure = byId('error-measure');
      measure.style.width = width + 'px';
      measure.textContent = text;
      const fits = measure.scrollWidth <= width && measure.scrollHeight <= height;
      measure.textContent = '';
      return fits;
    },
    messageAdvance(text) {
      if (text.length > 4 * this.messageWidth()) return this.messageWidth() + 1;
      measuring = measuring || document.createElement('canvas').getContext('2d');
      measuring.font = getComputedStyle(byId('error-measure')).font;
      return Math.ceil(measuring.measureText(text).width);
    },
  };
})();
