// Starts the program from the page itself: its WebAssembly is kept in the page gzipped, as
// base64 text (program-wasm), and compiled while it is unzipped, once the window is shown.
var Module = {
  instantiateWasm: function (imports, receive) {
    const text = atob(document.getElementById('program-wasm').textContent);
    const zipped = new Uint8Array(text.length);
    for (let at = 0; at < text.length; ++at) zipped[at] = text.charCodeAt(at);
    const unzipped = new Response(new Blob([zipped]).stream()
        .pipeThrough(new DecompressionStream('gzip')), {headers: {'Content-Type': 'application/wasm'}});
    WebAssembly.instantiateStreaming(unzipped, imports)
        .then((made) => receive(made.instance))
        .catch((error) => console.error('The calculator could not start: ' + error));
    return {};
  },
};
