// The page side of the game: loading progress, the WebGL 2 check and the program's module.
(function () {
  // The program's code is fetched and compiled first, while the page goes on: the page's first
  // WebGL context (the check below) can take most of a second to make.
  var compiled = null;
  if (typeof WebAssembly === 'object' && typeof fetch === 'function') {
    compiled = fetch('vardemont.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('vardemont.wasm: ' + response.status);
      if (typeof WebAssembly.compileStreaming !== 'function') return response.arrayBuffer().then(WebAssembly.compile);
      // A server that does not say application/wasm still gets the code compiled.
      var copy = response.clone();
      return WebAssembly.compileStreaming(response).catch(function () {
        return copy.arrayBuffer().then(WebAssembly.compile);
      });
    });
  }
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    document.getElementById('nowebgl').hidden = false;
    document.getElementById('loading').hidden = true;
  }
  window.Module = {
    canvas: document.getElementById('canvas'),
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) document.getElementById('bar-fill').style.width = (100 * m[1] / m[3]) + '%';
    },
    onRuntimeInitialized: function () {
      document.getElementById('loading').hidden = true;
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); }
  };
  if (compiled) {
    window.Module.instantiateWasm = function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports);
      }).then(function (instance) {
        receive(instance, null);
      }, function (reason) {
        console.warn('the program could not be loaded: ' + reason);
        document.getElementById('loading-text').textContent = 'The game could not be loaded.';
      });
      return {};
    };
  }
})();
