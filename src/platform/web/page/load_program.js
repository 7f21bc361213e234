// The program's WebAssembly is in the page gzipped, as base64 text (program-wasm): unzipped,
// then compiled at once, as a module this small compiles in less time than a wait for the
// browser to compile it in the background would take.
if (!Module['instantiateWasm']) {
  Module['instantiateWasm'] = function (imports, receive) {
    const base64 = document.getElementById('program-wasm').textContent;
    let zipped;
    if (Uint8Array.fromBase64) {
      zipped = Uint8Array.fromBase64(base64);
    } else {  // browsers from before 2025
      const text = atob(base64);
      zipped = new Uint8Array(text.length);
      for (let at = 0; at < text.length; ++at) zipped[at] = text.charCodeAt(at);
    }
    new Response(new Blob([zipped]).stream().pipeThrough(new DecompressionStream('gzip')))
        .arrayBuffer()
        .then((wasm) => receive(new WebAssembly.Instance(new WebAssembly.Module(wasm), imports)))
        .catch((error) => console.error('The calculator could not start: ' + error));
    return {};
  };
}
