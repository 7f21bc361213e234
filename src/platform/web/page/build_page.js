// Builds the page: runs the program once, at build time, on a document of its own, so that the
// window with its first sheet is in the page as built and on the screen before the program
// has loaded; then puts the style and the program (its script, with the page's own, and its
// WebAssembly) into the one file, which opens from the disk with nothing beside it.
// Beside it, the service worker that keeps it offline, named for this build.
//   node build_page.js PROGRAM.js PROGRAM.wasm TEMPLATE.html STYLE.css ICON.png OUT.html WORKER.js

'use strict';
const fs = require('fs');
const vm = require('vm');

const crypto = require('crypto');
const zlib = require('zlib');
const path = require('path');

const [programFile, wasmFile, templateFile, styleFile, iconFile, outFile, workerFile] =
    process.argv.slice(2);

// Just enough of a document for the program's elements: made, named, placed, given texts,
// attributes and classes, moved; then written out as markup.
class Element {
  constructor(tag) {
    this.tagName = tag;
    this.children = [];
    this.parentNode = null;
    this.attributes = new Map();
    this.classes = new Set();
    this.text = '';
    this.value = '';
    const styles = new Map();
    this.styles = styles;
    this.style = {
      setProperty: (name, value) => styles.set(name, value),
      getPropertyValue: (name) => styles.get(name) || '',
    };
    this.classList = {
      toggle: (name, on) => { on ? this.classes.add(name) : this.classes.delete(name); },
      add: (name) => this.classes.add(name),
    };
  }
  get id() { return this.attributes.get('id') || ''; }
  set id(value) { this.attributes.set('id', value); }
  set className(value) { this.classes = new Set(value.split(' ').filter(Boolean)); }
  get textContent() { return this.text; }
  set textContent(value) { this.text = String(value); this.children = []; }
  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  removeAttribute(name) { this.attributes.delete(name); }
  appendChild(child) {
    if (child.parentNode) child.parentNode.children.splice(child.parentNode.children.indexOf(child), 1);
    child.parentNode = this;
    this.children.push(child);
    return child;
  }
  find(id) {
    if (this.id === id) return this;
    for (const child of this.children) {
      const found = child.find(id);
      if (found) return found;
    }
    return null;
  }
}

const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeValue = (text) => escapeText(text).replace(/"/g, '&quot;');

function markup(element) {
  const attributes = new Map();
  if (element.id) attributes.set('id', element.id);
  if (element.classes.size > 0) attributes.set('class', [...element.classes].join(' '));
  if (element.styles.size > 0)
    attributes.set('style', [...element.styles].map(([name, value]) => `${name}:${value}`).join(';'));
  for (const [name, value] of element.attributes) if (name !== 'id') attributes.set(name, value);
  if (element.tagName === 'input' && element.value !== '') attributes.set('value', element.value);
  const open = `<${element.tagName}` +
      [...attributes].map(([name, value]) => value === '' ? ` ${name}` : ` ${name}="${escapeValue(value)}"`).join('') + '>';
  if (element.tagName === 'input') return open;
  return open + escapeText(element.text) + element.children.map(markup).join('') + `</${element.tagName}>`;
}

const form = new Element('div');
form.id = 'form';
const document = {
  title: '',
  createElement: (tag) => new Element(tag),
  getElementById: (id) => form.find(id),
};

const program = fs.readFileSync(programFile, 'utf8');
const wasm = fs.readFileSync(wasmFile);
const built = new Promise((resolve, reject) => {
  const sandbox = {
    document, location: {pathname: '/korvane.html', protocol: 'file:'},
    Module: {
      postRun: [resolve], onAbort: reject, print: console.log, printErr: console.error,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((made) => receive(made.instance), reject);
        return {};
      },
    },
    TextDecoder, TextEncoder, WebAssembly, console, setTimeout, clearTimeout, atob,
    performance: {now: () => 0},
  };
  sandbox.window = sandbox;
  sandbox.self = sandbox;
  vm.runInNewContext(program, sandbox, {filename: programFile});
});

built.then(() => {
  const fill = {
    FORM_WIDTH: form.styles.get('width').replace('px', ''),
    TITLE: escapeText(document.title),
    ICON: 'data:image/png;base64,' + fs.readFileSync(iconFile).toString('base64'),
    STYLE: fs.readFileSync(styleFile, 'utf8'),
    FORM: form.children.map(markup).join(''),
    WASM: zlib.gzipSync(wasm, {level: 9}).toString('base64'),
    // A script ends at the first "</script" in it, whatever the JavaScript around it says.
    PROGRAM: program.replace(/<\/script/gi, '<\\/script'),
  };
  let page = fs.readFileSync(templateFile, 'utf8');
  page = page.replace(/@([A-Z_]+)@/g, (all, name) => fill[name] !== undefined ? fill[name] : all);
  page = page.replace('<div id="form">', `<div id="form" style="${escapeValue(
      [...form.styles].map(([name, value]) => `${name}:${value}`).join(';'))}">`);
  fs.writeFileSync(outFile, page);
  const version = crypto.createHash('sha256').update(page).digest('hex').slice(0, 16);
  fs.writeFileSync(path.join(path.dirname(outFile), path.basename(workerFile)),
                   fs.readFileSync(workerFile, 'utf8').replace('@VERSION@', version));
}, (error) => {
  console.error('build_page: the program did not run: ' + error);
  process.exit(1);
});
