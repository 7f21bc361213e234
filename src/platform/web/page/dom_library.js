// The page's side of the platform's elements (controls/dom.h): each control is an element of
// the form, numbered in the order the form makes them (dom_elements.js keeps them). Where the page was built with the
// window already in it, a control named as a built element takes that element over, so the
// first sheet is on the screen before the program runs. Texts cross as UTF-8 and UTF-16
// exactly and are set as text, never as markup.

mergeInto(LibraryManager.library, {
  korvane_dom_new: function(kind) {
    KorvaneDom.controls.push({kind: kind, element: null});
    return KorvaneDom.controls.length - 1;
  },
  korvane_dom_name: function(id, name, length) {
    const control = KorvaneDom.controls[id];
    const id_text = KorvaneDom.text(name, length);
    const built = document.getElementById(id_text);
    if (!control.element && built) control.element = built;
    KorvaneDom.element(id).id = id_text;
  },
  korvane_dom_place: function(id, left, top, width, height) {
    KorvaneDom.place(KorvaneDom.element(id), left, top, width, height);
  },
  korvane_dom_set_text: function(id, pointer, length) {
    const element = KorvaneDom.element(id);
    const text = KorvaneDom.text(pointer, length);
    if (KorvaneDom.controls[id].kind === 1) {
      if (element.value !== text) element.value = text;
    } else if (KorvaneDom.shown(element).textContent !== text) {
      KorvaneDom.shown(element).textContent = text;
    }
  },
  korvane_dom_text_length: function(id) {
    const element = KorvaneDom.element(id);
    const text = KorvaneDom.controls[id].kind === 1 ? element.value :
                                                      KorvaneDom.shown(element).textContent;
    KorvaneDom.bytes = KorvaneDom.encoder.encode(text);
    return KorvaneDom.bytes.length;
  },
  korvane_dom_text_copy: function(buffer, capacity) {
    HEAPU8.set(KorvaneDom.bytes.subarray(0, capacity), buffer);
  },
  korvane_dom_set_attribute: function(id, name, value, length) {
    KorvaneDom.attribute(KorvaneDom.element(id), UTF8ToString(name), KorvaneDom.text(value, length),
                         KorvaneDom.controls[id].kind);
  },
  korvane_dom_remove_attribute: function(id, name) {
    KorvaneDom.attribute(KorvaneDom.element(id), UTF8ToString(name), null,
                         KorvaneDom.controls[id].kind);
  },
  korvane_dom_set_class: function(id, name, on) {
    KorvaneDom.element(id).classList.toggle(UTF8ToString(name), on !== 0);
  },
  korvane_dom_set_style: function(id, property, value) {
    KorvaneDom.style(KorvaneDom.element(id), UTF8ToString(property), UTF8ToString(value));
  },
  korvane_dom_text_width: function(id) {
    if (!KorvaneDom.laidOut()) return 0;
    return KorvaneDom.advance(KorvaneDom.element(id));
  },
  korvane_dom_box_width: function(id) {
    if (!KorvaneDom.laidOut()) return -1;
    return Math.ceil(KorvaneDom.element(id).getBoundingClientRect().width);
  },
  korvane_dom_focus: function(id, select) {
    const element = KorvaneDom.element(id);
    if (typeof element.focus !== 'function' || document.activeElement === element) return;
    element.focus();
    if (select && typeof element.select === 'function') element.select();
  },
  // The controls in the tab order: only they take Tab's focus, in this order.
  korvane_dom_tab_order: function(pointer, count) {
    const elements = [];
    for (let at = 0; at < count; ++at) elements.push(KorvaneDom.element(HEAP32[(pointer >> 2) + at]));
    elements.forEach((element) => KorvaneDom.attribute(element, 'tabindex', '0'));
    // The page reads them in the same order; a page built so already keeps its elements (and
    // the focus) where they are.
    const ordered = elements.every((element, at) => at === 0 ||
        (typeof element.compareDocumentPosition === 'function' &&
         (elements[at - 1].compareDocumentPosition(element) & 4) !== 0));
    if (!ordered) elements.forEach((element) => KorvaneDom.form().appendChild(element));
  },
  korvane_dom_client: function(width, height) {
    KorvaneDom.style(KorvaneDom.form(), 'width', width + 'px');
    KorvaneDom.style(KorvaneDom.form(), 'height', height + 'px');
  },
  // The table as the page's grid: a row of column headers, then a row per row header with its
  // cells. The elements keep their places; rows are boxes of no size of their own.
  korvane_dom_table: function(pointer, count, columns, names, names_length) {
    const named = KorvaneDom.text(names, names_length).split('\n');
    const form = KorvaneDom.form();
    let grid = document.getElementById('sheet');
    if (!grid) {
      grid = document.createElement('div');
      grid.id = 'sheet';
      // Not aria-readonly: its cells take no input anyway, and Orca 48 then calls every cell
      // "grayed".
      grid.setAttribute('role', 'grid');
      form.appendChild(grid);
    }
    let row = null;
    let rows = 0;
    const add = (element) => {
      if (element.parentNode !== row) row.appendChild(element);
    };
    const nextRow = () => {
      row = document.getElementById('sheet-row-' + rows);
      if (!row) {
        row = document.createElement('div');
        row.id = 'sheet-row-' + rows;
        row.className = 'row';
        row.setAttribute('role', 'row');
        grid.appendChild(row);
      }
      ++rows;
    };
    nextRow();
    let corner = document.getElementById('sheet-corner');
    if (!corner) {
      corner = document.createElement('div');
      corner.id = 'sheet-corner';
      corner.setAttribute('role', 'columnheader');
    }
    add(corner);
    let name = 0;
    for (let at = 0; at < columns; ++at) {
      const id = HEAP32[(pointer >> 2) + at];
      let header;
      if (id >= 0) {
        header = KorvaneDom.element(id);
      } else {
        header = document.getElementById('sheet-header-' + at);
        if (!header) {
          header = document.createElement('div');
          header.id = 'sheet-header-' + at;
          header.className = 'named-header';
        }
        if (header.textContent !== named[name]) header.textContent = named[name];
        ++name;
      }
      KorvaneDom.attribute(header, 'role', 'columnheader');
      add(header);
    }
    for (let at = columns; at < count; at += columns + 1) {
      nextRow();
      const header = KorvaneDom.element(HEAP32[(pointer >> 2) + at]);
      KorvaneDom.attribute(header, 'role', 'rowheader');
      add(header);
      for (let cell = 1; cell <= columns; ++cell) {
        const element = KorvaneDom.element(HEAP32[(pointer >> 2) + at + cell]);
        KorvaneDom.attribute(element, 'role', 'gridcell');
        KorvaneDom.attribute(element, 'tabindex', '-1');
        element.classList.add('cell');
        add(element);
      }
    }
  },
  korvane_dom_place_header: function(column, left, top, width, height) {
    KorvaneDom.place(document.getElementById('sheet-header-' + column), left, top, width, height);
  },
  korvane_dom_title: function(pointer, length) {
    document.title = KorvaneDom.decoder.decode(HEAPU8.subarray(pointer, pointer + length));
  },
  korvane_dom_page_path: function() {
    let path = location.pathname;
    try {
      path = decodeURIComponent(path);
    } catch (malformed) {
      // A path that is no UTF-8 when decoded is taken as it was given.
    }
    KorvaneDom.units = path;
    return path.length;
  },
  korvane_dom_lower: function(pointer, length) {
    KorvaneDom.units = KorvaneDom.units16(pointer, length).toLowerCase();
    return KorvaneDom.units.length;
  },
  korvane_dom_result_utf16: function(buffer, length) {
    for (let at = 0; at < length && at < KorvaneDom.units.length; ++at)
      HEAPU16[(buffer >> 1) + at] = KorvaneDom.units.charCodeAt(at);
  },
  korvane_dom_to_utf16: function(pointer, length) {
    KorvaneDom.units = KorvaneDom.text(pointer, length);
    return KorvaneDom.units.length;
  },
  korvane_dom_to_utf8: function(pointer, length) {
    KorvaneDom.bytes = KorvaneDom.encoder.encode(KorvaneDom.units16(pointer, length));
    return KorvaneDom.bytes.length;
  },
  // The rest is the page's own script (page.js): what only a running page does.
  korvane_dom_announce: function(pointer, length) {
    korvanePage.announce(KorvaneDom.text(pointer, length));
  },
  korvane_dom_copy: function(pointer, length) {
    korvanePage.copy(KorvaneDom.text(pointer, length));
  },
  korvane_dom_menu_item: function(caption, caption_length, shortcut, shortcut_length) {
    korvanePage.menuItem(KorvaneDom.text(caption, caption_length),
                         KorvaneDom.text(shortcut, shortcut_length));
  },
  korvane_dom_menu_show: function(id) {
    korvanePage.showMenu(KorvaneDom.element(id));
  },
  korvane_dom_error_box: function(title, title_length, text, text_length, whole, whole_length) {
    korvanePage.errorBox(KorvaneDom.text(title, title_length),
                         KorvaneDom.units16(text, text_length),
                         KorvaneDom.units16(whole, whole_length));
  },
  korvane_dom_message_width: function() {
    return korvanePage.messageWidth();
  },
  korvane_dom_message_fits: function(pointer, length) {
    return korvanePage.messageFits(KorvaneDom.units16(pointer, length)) ? 1 : 0;
  },
  korvane_dom_message_advance: function(pointer, length) {
    return korvanePage.messageAdvance(KorvaneDom.units16(pointer, length));
  },
  korvane_dom_ready: function() {
    if (typeof korvanePage !== 'undefined') korvanePage.ready();
  },
});
