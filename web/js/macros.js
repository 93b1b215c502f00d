// Client-module list of the Modules screen and the preset import. The ids are the module
// names of config.properties; `on` starts at the default and follows the saved settings.
(function () {
  'use strict';

  // [id, nome, d, desc, on, tecla, hud]; hud: [sample text, CSS position on the preview].
  const LINHAS = [
    ['armadura', 'Status de armadura', 'Durabilidade de cada peça',
        'Mostra quanto resta de cada peça da armadura, em porcentagem, no canto da tela.', true, '—',
        ['87%  64%  91%  40%', 'top:30%;right:3%']],
    ['pocoes', 'Poções ativas', 'Efeitos e tempo restante',
        'Lista os efeitos de poção que estão valendo, com o nível e o tempo que falta.', true, '—',
        ['Forca II 2:14', 'top:45%;left:3%']],
    ['keystrokes', 'Keystrokes', 'W, A, S, D e os cliques',
        'Mostra as teclas de andar e os botões do mouse acendendo quando você aperta.', true, '—',
        ['[W] [A][S][D]  ESQ DIR', 'bottom:18%;right:3%']],
    ['cps', 'CPS', 'Cliques por segundo', 'Conta os cliques por segundo do botão esquerdo e do direito.', true, '—',
        ['CPS 11 | 2', 'top:12%;left:3%']],
    ['fps', 'FPS', 'Quadros por segundo', 'Mostra quantos quadros por segundo o jogo está desenhando.', true, '—',
        ['248 FPS', 'top:5%;left:3%']],
    ['ping', 'Ping', 'Atraso até o servidor',
        'Mostra o tempo de resposta da sua conexão com o servidor, em milissegundos.', true, '—',
        ['Ping 38 ms', 'top:19%;left:3%']],
    ['sprint', 'Sprint', 'Aviso de correndo', 'Escreve na tela quando você está correndo.', true, '—',
        ['Correndo', 'top:33%;left:3%']],
    ['tremor', 'Sem tremor de dano', 'A tela não balança',
        'Tira o balanço da câmera quando você leva dano, para não perder a mira.', true, '—', null],
    ['coords', 'Coordenadas', 'X, Y e Z na tela', 'Mostra a sua posição no mundo sem abrir o F3.', false, '—',
        ['X -412  Y 64  Z 1180', 'top:26%;left:3%']],
    ['bussola', 'Bússola', 'Para onde você olha',
        'Mostra a direção para onde você está olhando: norte, sul, leste ou oeste.', true, '—',
        ['Direcao: Norte (N)', 'top:40%;left:30%']],
    ['zoom', 'Zoom', 'Aproxima a visão',
        'Aperte a tecla para aproximar a visão, como uma luneta, e de novo para voltar.', true, 'C', null],
    ['brilho', 'Brilho máximo', 'Enxergue no escuro',
        'Liga e desliga o brilho máximo com uma tecla, para ver em cavernas e à noite.', true, 'G', null],
    ['sem_nevoa', 'Sem névoa', 'Vê mais longe', 'Tira a névoa do horizonte para você enxergar mais longe.', true, '—',
        null],
    ['sem_chuva', 'Sem chuva e neve', 'Céu limpo sempre',
        'Não desenha chuva nem neve, que pesam no PC e atrapalham a visão.', false, '—', null],
    ['fov_fixo', 'FOV fixo', 'A visão não estica',
        'Mantém o campo de visão igual ao correr ou com efeito de velocidade.', false, '—', null],
    ['sprint_auto', 'Sprint automático', 'Corre sem segurar tecla',
        'Você corre sempre que anda para a frente, sem apertar nada.', true, '—', null],
    ['agachar', 'Agachar fixo', 'Agacha com um toque',
        'Aperte a tecla uma vez para ficar agachado e de novo para levantar.', true, 'V', null],
    ['andar_auto', 'Andar automático', 'Anda sozinho para a frente',
        'Aperte a tecla para andar para a frente sem segurar o W, e de novo para parar.', true, 'B', null],
    ['animacoes', 'Animações', 'Golpe e bloqueio clássicos',
        'Traz de volta as animações de golpe, bloqueio e arco das versões antigas.', true, '—', null],
    ['desfoque', 'Desfoque nos menus', 'Fundo borrado', 'Borra o jogo atrás dos menus e do inventário.', true, '—',
        null],
    ['mipmap', 'Textura nítida de longe', 'Menos chuvisco ao longe',
        'Suaviza as texturas distantes para elas não piscarem quando você anda.', true, '—', null],
    ['luz_dinamica', 'Luz dinâmica', 'Tocha na mão ilumina',
        'Tochas e itens que brilham iluminam em volta, mesmo na sua mão.', true, '—', null],
    ['ceu', 'Céu mais bonito', 'Nuvens e pôr do sol',
        'Deixa as cores do céu, das nuvens e do pôr do sol mais bonitas.', true, '—', null],
    ['agua_limpa', 'Água limpa', 'Vê através da água', 'Deixa a água mais transparente para você enxergar o fundo.',
        true, '—', null],
    ['itens_deitados', 'Itens deitados', 'Itens do chão em 3D',
        'Os itens largados no chão ficam deitados em vez de girar em pé.', true, '—', null],
    ['grama', 'Grama melhor', 'Laterais verdes', 'Pinta as laterais dos blocos de grama de verde, como o topo.', true,
        '—', null],
    ['cor', 'Cor e contraste', 'Imagem mais viva', 'Ajusta a cor e o contraste do jogo para uma imagem mais viva.',
        true, '—', null],
    ['vinheta', 'Aviso de vida baixa', 'Borda vermelha pulsando',
        'Com pouca vida, a borda da tela pulsa em vermelho, mais forte quanto menos vida.', true, '—', null],
    ['contorno', 'Contorno do bloco', 'Bloco mirado em destaque',
        'Desenha um contorno mais visível no bloco para onde você está mirando.', true, '—', null],
    ['placar_limpo', 'Placar sem números', 'Tira a pontuação',
        'Esconde os números vermelhos do lado direito do placar.', true, '—', null],
    ['chat_compacto', 'Chat compacto', 'Junta mensagens repetidas',
        'Quando a mesma mensagem chega de novo, fica uma só com (x2), (x3).', true, '—', null],
    ['combo', 'Combo', 'Golpes seguidos', 'Conta os golpes seguidos que você acertou sem levar dano.', true, '—', null],
    ['alcance', 'Alcance do golpe', 'Distância do último hit',
        'Mostra a distância, em blocos, do último golpe que você acertou.', true, '—', null],
    ['saturacao', 'Saciedade', 'A fome escondida', 'Mostra a saciedade que a barra de fome não mostra.', false, '—',
        null],
    ['contador_itens', 'Contador de itens', 'Potes, flechas e maçãs',
        'Mostra quantos itens importantes você ainda tem no inventário.', true, '—', null],
    ['cor_dano', 'Cor do dano', 'Outra cor ao levar hit',
        'Troca o vermelho que o jogador fica ao levar dano por outra cor.', true, '—', null],
    ['freelook', 'Freelook', 'Olha em volta sem virar',
        'Segure a tecla para girar a câmera em volta do boneco sem mudar a direção.', true, 'R', null],
    ['nomes', 'Nomes com fundo', 'Nome fácil de ler', 'Muda o fundo atrás do nome dos jogadores para ler melhor.',
        true, '—', null],
    ['dicas_rolagem', 'Dicas com rolagem', 'Descrições compridas',
        'Deixa rolar com o mouse as descrições grandes dos itens.', true, '—', null],
    ['mouse_bruto', 'Mouse sem atraso', 'Leitura direta do mouse', 'Lê o mouse direto, sem a aceleração do sistema.',
        false, '—', null],
    ['mira', 'Mira própria', 'Outra cruz no centro', 'Troca a mira do jogo por uma cruz mais fina e fácil de ver.',
        false, '—', null],
    ['capa_fisica', 'Capa com física', 'A capa balança', 'A capa balança e cai como pano quando você anda e pula.',
        true, '—', null],
    ['folhas', 'Folhas caindo', 'Árvores mais vivas',
        'Folhas soltam das árvores em volta de você e caem girando com o vento.', true, '—', null],
    ['particulas', 'Partículas ajustáveis', 'Menos efeitos',
        'Diminui a quantidade de partículas de golpes e explosões.', true, '—', null],
    ['sem_particulas', 'Sem partículas', 'Nenhum efeito', 'Tira todas as partículas, para ganhar FPS em PC fraco.',
        false, '—', null],
    ['avisos', 'Avisos com som', 'Armadura e arma gastas',
        'Avisa com texto e som quando uma peça ou a arma está quase quebrando.', true, '—',
        ['Quase quebrando! Espada', 'top:8%;left:50%;transform:translateX(-50%)']],
    ['mencao', 'Menção no chat', 'Seu nick em destaque',
        'Destaca a mensagem e toca um som quando alguém escreve o seu nick no chat.', true, '—', null],
    ['cabecas_chat', 'Cabeça no chat', 'Rosto de quem fala',
        'Mostra a cabeça da skin de quem escreveu ao lado da mensagem.', true, '—', null],
    ['arrastar_shift', 'Arrastar com Shift', 'Move vários itens',
        'Segure Shift e passe o mouse pelos itens para mover vários de uma vez.', true, '—', null],
    ['andar_inventario', 'Andar com inventário', 'Anda com o menu aberto', 'Continue andando com o inventário aberto.',
        true, '—', null],
    ['fps_suave', 'FPS suave', 'Quadros mais regulares',
        'Espera a placa de vídeo terminar cada quadro, para menos engasgos.', false, '—', null],
    ['lagometro', 'Lagômetro', 'Gráfico dos quadros', 'Desenha um gráfico do tempo de cada quadro no canto da tela.',
        false, '—', null],
    ['itens_rapidos', 'Itens no chão rápidos', 'Desenho mais leve',
        'Desenha os itens largados no chão de um jeito mais leve para o PC.', false, '—', null],
    ['sombras', 'Sombras', 'Sombra embaixo de tudo', 'Desenha a sombra redonda embaixo de jogadores, bichos e itens.',
        true, '—', null],
    ['anim_agua', 'Água animada', 'A água se mexe', 'Anima a textura da água. Desligue para ganhar FPS.', true, '—',
        null],
    ['anim_lava', 'Lava animada', 'A lava se mexe', 'Anima a textura da lava. Desligue para ganhar FPS.', true, '—',
        null],
    ['anim_fogo', 'Fogo animado', 'As chamas se mexem', 'Anima a textura do fogo. Desligue para ganhar FPS.', true,
        '—', null],
    ['anim_portal', 'Portal animado', 'O portal se mexe', 'Anima a textura do portal. Desligue para ganhar FPS.', true,
        '—', null],
  ];

  const lista = LINHAS.map(([id, nome, d, desc, on, tecla, hud]) => ({
    id, nome, d, desc, on, tecla, hud: hud ? { texto: hud[0], estilo: hud[1] } : null,
  }));

  const LIMITE_PRESET = 64 * 1024;
  const TECLA_MAXIMA = 4;
  const FIM_DO_NOME = /\.(quorvel|json)$/i;

  const ehObjeto = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

  // Checks the file first and changes the list only when it is a good preset, so a failed
  // import leaves everything as it was. Resolves {nome, aplicados, ignorados}; rejects with
  // the text for the player.
  async function importarPreset(arquivo) {
    const nomeArquivo = String((arquivo && arquivo.name) || '');
    if (!FIM_DO_NOME.test(nomeArquivo)) throw 'Preset é um arquivo .quorvel.';
    if (arquivo.size > LIMITE_PRESET) throw 'Preset grande demais. Isso não é um preset.';
    let texto;
    try {
      texto = await arquivo.text();
    } catch {
      throw 'Não consegui ler o arquivo.';
    }
    let preset;
    try {
      preset = JSON.parse(texto);
    } catch {
      throw 'Esse .quorvel está corrompido.';
    }
    if (!ehObjeto(preset) || !ehObjeto(preset.modulos)) throw 'Esse .quorvel não tem lista de módulos.';

    const porId = new Map(lista.map((m) => [m.id, m]));
    let aplicados = 0;
    let ignorados = 0;
    for (const [id, valor] of Object.entries(preset.modulos)) {
      const m = porId.get(id);
      if (!m) {
        ignorados += 1;
        continue;
      }
      m.on = valor === true || (ehObjeto(valor) && !!valor.on);
      if (ehObjeto(valor) && typeof valor.tecla === 'string' && Array.from(valor.tecla).length <= TECLA_MAXIMA) {
        m.tecla = valor.tecla;
      }
      aplicados += 1;
    }
    const nome = typeof preset.nome === 'string' && preset.nome ? preset.nome : nomeArquivo.replace(FIM_DO_NOME, '');
    return { nome, aplicados, ignorados };
  }

  window.QUORVEL_MACROS = { lista, importarPreset };
})();
